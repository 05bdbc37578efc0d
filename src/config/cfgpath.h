// The configuration file's name: its full path and the 30-character form that is shown and stored in
// SETTINGS.CfgFile.
#pragma once

#include <string>
#include <string_view>

// Sets CFGPATH to path ("~/" at its start standing for the home folder) and SETTINGS.CfgFile to it
// shortened: a path in the home folder is shown from "~/", and one of more than 30 characters as "..."
// and its last 27 characters.
void set_cfg_path(std::string_view path);
// The file to read and write: CFGPATH while SETTINGS.CfgFile still shows it, else the name in
// SETTINGS.CfgFile (set directly by a caller).
std::string cfg_file_path();

// The user's configuration file: $XDG_CONFIG_HOME/vespra/VESPRA.CFG, or ~/.config/vespra/VESPRA.CFG
// when XDG_CONFIG_HOME is unset, empty or relative. Empty when neither that nor HOME is set.
std::string user_cfg_path();
// The configuration read and saved when none is named: VESPRA.CFG of the current folder when it
// exists, else the user's configuration file (user_cfg_path), else "VESPRA.CFG".
std::string default_cfg_path();
// Before a save: when the file to write (cfg_file_path) is the user's configuration file, makes its
// folder if missing. False when that folder cannot be made.
bool make_cfg_folder();
