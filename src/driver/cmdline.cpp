#include "driver/cmdline.h"

#include <charconv>

#include "platform/platform.h"
#include "state/fixedtext.h"

const char* const kUsage =
    "Usage: vespra [--headless] [--png DIR] [--png-size WxH] [--threads N] [CONFIG]\n"
    "       vespra --update [CONFIG]\n"
    "\n"
    "  CONFIG      configuration file (default VESPRA.CFG)\n"
    "  --headless  never open a window; keys come from the terminal\n"
    "  --png DIR   write every finished map as DIR/map-001.png, DIR/map-002.png, ...\n"
    "  --png-size WxH  draw the PNG maps at W x H pixels, 16 to 8192 a side (default: PngSize= of\n"
    "              the configuration, else 640x480)\n"
    "  --threads N search all satellites on N threads (default: Threads= of the configuration,\n"
    "              else one per core)\n"
    "  --update    download the element sets of ElementURL(0..9) into EphemFile and exit\n"
    "              (status 0 all sources read, 1 some failed, 2 none read or bad configuration)\n"
    "  --version   print the version\n"
    "  --help      show this text\n";

namespace {

// Whether arg is the option "--name" (its value the next argument, taken) or "--name=value".
bool option_with_value(std::string_view arg, std::string_view name, int& i, int argc, const char* const* argv,
                       std::string& value) {
    if (arg == name) {
        value = i + 1 < argc ? argv[++i] : "";
        return true;
    }
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

bool config_name(std::string_view tail, std::string& name) {
    const std::string_view given = trim_blanks(tail);
    name = given.empty() ? "VESPRA.CFG" : given;
    return true;
}

CommandResult parse_command_line(int argc, const char* const* argv, CommandLine& line, std::string& message) {
    bool have_tail = false;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!options_done && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                options_done = true;
            } else if (arg == "--help" || arg == "-h") {
                return CommandResult::Help;
            } else if (arg == "--version") {
                return CommandResult::Version;
            } else if (arg == "--headless") {
                line.Headless = true;
            } else if (arg == "--update") {
                line.Update = true;
            } else if (std::string value; option_with_value(arg, "--threads", i, argc, argv, value)) {
                int n = 0;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 1 || n > 1024) {
                    message = "option --threads needs a number of threads from 1 to 1024";
                    return CommandResult::Error;
                }
                line.Threads = n;
            } else if (option_with_value(arg, "--png-size", i, argc, argv, value)) {
                if (!platform::parse_png_size(value, line.PngW, line.PngH)) {
                    message = "option --png-size needs a size WxH, 16 to 8192 pixels a side";
                    return CommandResult::Error;
                }
            } else if (arg == "--png" || arg.substr(0, 6) == "--png=") {
                std::string_view dir;
                if (arg == "--png") {
                    if (i + 1 >= argc) {
                        message = "option --png needs a folder name";
                        return CommandResult::Error;
                    }
                    dir = argv[++i];
                } else {
                    dir = arg.substr(6);
                }
                if (dir.empty()) {
                    message = "option --png needs a folder name";
                    return CommandResult::Error;
                }
                line.PngDir = dir;
            } else {
                message = "unknown option " + std::string(arg);
                return CommandResult::Error;
            }
            continue;
        }
        if (have_tail) {
            message = "more than one configuration file given";
            return CommandResult::Error;
        }
        have_tail = true;
        line.Tail = arg;
    }
    return CommandResult::Run;
}
