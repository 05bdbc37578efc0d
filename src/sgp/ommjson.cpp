// OMM as JSON: an array of objects (or one object) whose keys are the OMM keywords. Values may be
// strings or numbers; null counts as blank.
#include <string>

#include <nlohmann/json.hpp>

#include "sgp/omm.h"

namespace {

// Deepest nesting of arrays and objects in the text, strings skipped; guards the parser against
// pathological input. A valid element file nests two deep.
int nesting(std::string_view s) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

constexpr int kMaxNesting = 32;

}  // namespace

bool read_omm_json(std::string_view content, std::vector<ElementEntry>& sets, std::string& error) {
    if (nesting(content) > kMaxNesting) {
        error = "JSON nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
    }
    const nlohmann::json doc = nlohmann::json::parse(content.begin(), content.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "JSON not well formed";
        return false;
    }
    if (!doc.is_array() && !doc.is_object()) {
        error = "JSON holds no array of OMM objects";
        return false;
    }
    const nlohmann::json list = doc.is_array() ? doc : nlohmann::json::array({doc});
    int n = 0;
    for (const nlohmann::json& item : list) {
        const std::string where = "object " + std::to_string(++n);
        OmmObject object;
        if (item.is_object()) {
            for (const auto& [key, value] : item.items()) {
                if (value.is_string()) object.emplace_back(key, value.get_ref<const std::string&>());
                else if (value.is_number()) object.emplace_back(key, value.dump());
                else if (value.is_null()) object.emplace_back(key, "");
                else object.emplace_back(key, value.is_boolean() ? "true/false" : "(structure)");
            }
        }
        ElementEntry e = omm_entry(object, where);
        if (!item.is_object()) e.Error = "not an OMM object";
        sets.push_back(std::move(e));
    }
    return true;
}
