// vespra --passes: the all-satellite search of a configuration, printed to standard output with no
// menus and no window.
#pragma once

#include <string_view>

struct CommandLine;

// Reads an instant given on the command line: "now", or ISO 8601 "2018-01-21", "2018-01-21T21:30",
// "2018-01-21T21:30:00Z", "2018-01-21T21:30:00-07:00" (a blank may stand for the T). Without a zone
// the reading is on the site's clock (SETTINGS' zone, summer time included; a date alone is its 0 h).
// jd: the UT instant, Julian date. False for anything else.
bool read_command_instant(std::string_view text, double& jd);

// Runs the search with the command line's options over the configuration's settings, the report in
// the format asked for going to standard output and the errors and warnings to standard error.
// Returns the exit status: 0 with passes listed, 1 with none found, 2 on an error.
int run_passes(const CommandLine& line);
