// The command line: vespra [--headless] [--png DIR] [--png-size WxH] [--threads N] [--update] [CONFIG], or
// vespra --passes [--sat NAME|NUMBER]... [--from DATE|now] [--days N] [--visible] [--format F] [CONFIG].
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
    bool Headless = false;   // never open a window
    std::string PngDir;      // write each finished map as PNG into this folder; empty: none
    int Threads = 0;         // worker threads of the all-satellite search; 0: not given
    int PngW = 0, PngH = 0;  // --png-size; 0: PngSize= of the configuration
    bool Update = false;     // download fresh element sets from the configured sources and exit
    std::string Tail;        // the configuration file argument, as given
    // --passes: the all-satellite search printed to standard output, with no menus and no window.
    bool Passes = false;
    std::vector<std::string> Sats;  // --sat, each a name or part of one, or a catalogue number
    std::string From;               // --from, as given; empty: the configuration's start
    double Days = 0.0;              // --days; 0: the configuration's duration
    bool Visible = false;           // --visible
    std::string Format;             // --format: "text", "csv" or "ics"; empty: by Report='s extension
};

enum class CommandResult { Run, Help, Version, Error };

// Reads the options and at most one configuration file name; "--" ends the options. On Error,
// message says what is wrong.
CommandResult parse_command_line(int argc, const char* const* argv, CommandLine& line, std::string& message);

// The configuration file a command tail names: the tail less leading and trailing blanks, or
// "VESPRA.CFG" when it is blank. Always true: a name of any length is taken (it is shown shortened).
bool config_name(std::string_view tail, std::string& name);

// Usage text printed by --help and after a command-line error.
extern const char* const kUsage;
