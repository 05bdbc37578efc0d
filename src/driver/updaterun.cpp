// vespra --update: the element update without menus, for a shell or a scheduled job.
#include <cstdio>
#include <filesystem>
#include <string>

#include "config/cfgpath.h"
#include "config/getconfig.h"
#include "driver/cmdline.h"
#include "driver/vespra.h"
#include "platform/platform.h"
#include "update/update.h"

int update_run(std::string_view tail) {
    std::string name;
    config_name(tail, name);
    set_cfg_path(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(cfg_file_path(), ec)) {
        std::fprintf(stderr, "vespra: configuration file %s not found - nothing updated.\n", name.c_str());
        return 2;
    }
    GETCONFIG(false);
    // The console leaves its last message line open for the next record.
    if (platform::text_screen().column != 0) std::fputs("\n", stdout);
    // On a terminal, a progress line that the outcome replaces.
    int columns = 0, rows = 0;
    const bool terminal = platform::console_size(columns, rows);
    const UpdateReport report = update_elements(update_settings(), [&](const UpdateProgress& p) {
        if (terminal) std::printf("\rUpdating %d of %d: %zu kB\x1b[K", p.Source, p.Sources, (p.Received + 512) / 1024);
        std::fflush(stdout);
        return true;
    });
    if (terminal) std::fputs("\r\x1b[K", stdout);
    for (const std::string& line : report.Lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return report.ExitStatus;
}
