// Program entry: the command line, the platform set-up, then the main program.
#include <cstdio>
#include <string>

#include "driver/cmdline.h"
#include "driver/passes.h"
#include "driver/vespra.h"
#include "platform/platform.h"
#include "state/settings.h"
#include "state/version.h"

int main(int argc, char** argv) {
    CommandLine line;
    std::string message;
    switch (parse_command_line(argc, argv, line, message)) {
        case CommandResult::Help: std::fputs(kUsage, stdout); return 0;
        case CommandResult::Version: std::printf("%s\n", kVersionText); return 0;
        case CommandResult::Error: std::fprintf(stderr, "vespra: %s\n%s", message.c_str(), kUsage); return 2;
        case CommandResult::Run: break;
    }
    if (line.Update) return update_run(line.Tail);
    SEARCHRUN.ThreadsOption = static_cast<int16_t>(line.Threads);
    if (line.Passes) return run_passes(line);
    platform::set_headless(line.Headless);
    platform::set_png_dir(line.PngDir);
    platform::set_png_size(line.PngW, line.PngH);
    // Raw mode until the end: the run ends through exit() from the main menu or at end of input,
    // and the platform restores the terminal then, as on a fatal signal.
    platform::terminal_begin();
    VESPRA(line.Tail);
    platform::terminal_end();
    return 0;
}
