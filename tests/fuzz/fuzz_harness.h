// What every fuzz target shares: a process set up as a headless run that nobody watches (a private
// scratch folder as the current directory, the console and standard output discarded, standard input
// at its end, a clock that runs so fast that pauses take no time), the default settings, a map to draw
// on, and the fuzz input written as the file the reader under test opens.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "../common/map_view.h"
#include "config/getconfig.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "state/settings.h"

namespace fuzz {

inline std::filesystem::path& scratch() {
    static std::filesystem::path dir;
    return dir;
}

inline void remove_scratch() {
    std::error_code ec;
    if (!scratch().empty()) std::filesystem::remove_all(scratch(), ec);
}

// Once per process, from LLVMFuzzerInitialize.
inline void init() {
    const char* shm = "/dev/shm";
    std::string base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path().string();
    std::string tmpl = base + "/vsp_fuzz_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    scratch() = tmpl;
    std::filesystem::current_path(scratch());
    std::atexit(remove_scratch);

    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    close(null);
    set_console_sink([](std::string_view) {});
    platform::set_headless(true);
    platform::set_end_of_input_handler([] {});
    // Hundredths of a second since midnight, ten seconds further at every reading: a pause ends at its
    // first look at the clock.
    platform::set_clock_source([] {
        static int32_t t = 0;
        t = (t + 1000) % 8640000;
        return t;
    });

    // The page frame as the main program sets it, then the defaults of a run without a configuration.
    vsptest::program_page_frame();
    SETTINGS.CfgFile = "NOSUCH.CFG";
    GETCONFIG();
    SGPINIT();
    GRAPHON();
}

// The fuzz input as the file name in the scratch folder. The file of the last call is kept open and
// rewritten from its start, then cut to the new length: emptying it and filling it again at every
// input would cost more than many a reader under test.
inline void write_file(const char* name, const uint8_t* data, std::size_t size) {
    static std::string open_name;
    static int fd = -1;
    struct stat st {};
    // A reader that replaced the file (a save renames a new one over it) leaves the old one unlinked.
    const bool kept = fd >= 0 && open_name == name && fstat(fd, &st) == 0 && st.st_nlink > 0;
    if (!kept) {
        if (fd >= 0) close(fd);
        fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) std::abort();
        open_name = name;
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) std::abort();
}

// A map of the given projection about lon, lat with field fov (as vsptest::set_map_view), ready to draw.
inline void map(ProjectionKind kind, double lon, double lat, double fov) { vsptest::set_map_view(kind, lon, lat, fov); }

}  // namespace fuzz
