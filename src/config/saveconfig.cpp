#include "config/saveconfig.h"

#include <sstream>
#include <string>

#include "config/cfgpath.h"
#include "config/configkeys.h"
#include "state/charset.h"

namespace {

void write_settings(std::ostream& out) {
    for (const ConfigKey& row : config_keys())
        if (!(row.omit_default && row.at_default && row.at_default())) write_key(row, out);
}

}  // namespace

void LOGICBINARY(std::ostream& out, std::string_view name, bool flag) {
    out << name << '=' << (flag ? "On" : "Off") << '\n';
}

bool SAVECONFIG(platform::SaveResult* outcome, std::string* why) {
    std::ostringstream text;
    write_settings(text);
    make_cfg_folder();  // the user's configuration folder is made on its first save
    const platform::SaveResult r = platform::save_text_file(cfg_file_path(), pc_to_utf8(text.str()), why);
    if (outcome) *outcome = r;
    return r == platform::SaveResult::Saved;
}
