// The configuration file writer: every setting as a keyword=value line that GETCONFIG reads back.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/platform.h"

// Writes the current settings, in UTF-8, to the configuration file (cfg_file_path). The lines go to a
// temporary file beside it that then replaces the old file (platform::save_text_file: a link is
// followed, mode and owner are kept, what is not a regular file or is read-only is refused, and the
// file is never rewritten in place), so a failed save leaves the old file as it was. Returns false
// then; outcome and why (when given) say what happened and the system's reason, which the caller
// reports. No setting is changed.
bool SAVECONFIG(platform::SaveResult* outcome = nullptr, std::string* why = nullptr);

// Writes the line name "=" then "On" or "Off".
void LOGICBINARY(std::ostream& out, std::string_view name, bool flag);
