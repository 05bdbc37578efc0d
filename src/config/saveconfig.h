// The configuration file writer: every setting as a keyword=value line that GETCONFIG reads back.
#pragma once

#include <ostream>
#include <string_view>

// Writes the current settings to SETTINGS.CfgFile. The lines go to a temporary file beside it that then
// replaces the old file, so a failed write leaves the old file as it was; returns false then (the caller
// reports it). No setting is changed.
bool SAVECONFIG();

// Writes the line name "=" then "On" or "Off".
void LOGICBINARY(std::ostream& out, std::string_view name, bool flag);
