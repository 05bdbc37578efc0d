// OMM as JSON: an array of objects (or one object) whose keys are the OMM keywords. Values may be
// strings or numbers; null counts as blank.
#include <iterator>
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

// The objects as the parser meets them (SAX): each top-level object becomes an entry at its end, so no
// tree of the whole document is built and the memory stays near the size of the objects' entries.
class OmmHandler : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit OmmHandler(std::vector<ElementEntry>& sets) : sets_(sets) {}

    bool null() override { return skip_or(std::string()); }
    bool boolean(bool) override { return skip_or("true/false"); }
    bool number_integer(number_integer_t v) override { return skip_or(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return skip_or(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& text) override { return skip_or(text); }
    bool string(string_t& v) override { return skip_or(v); }
    bool binary(binary_t&) override { return skip_or("(structure)"); }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool any() const { return any_; }
    bool listed() const { return listed_; }

private:
    // A value: a field of the current object, a top-level value that is no object, or part of a
    // structure inside a field (skipped; the field counts as a structure).
    bool skip_or(const char* value) {
        if (depth_ == kObject && inner_ == 0 && value) object_.emplace_back(key_, value);
        else if (depth_ == kList) not_object();
        return true;
    }
    bool skip_or(const std::string& value) {
        if (depth_ == kObject && inner_ == 0) object_.emplace_back(key_, value);
        else if (depth_ == kList) not_object();
        return true;
    }
    bool open(bool object) {
        if (depth_ == 0) {
            any_ = true;
            listed_ = !object;
            depth_ = object ? kObject : kList;
            object_.clear();
            return true;
        }
        if (depth_ == kList && object) {
            depth_ = kObject;
            object_.clear();
            return true;
        }
        if (depth_ == kList) {
            not_object();
            ++inner_;
            depth_ = kObject;  // an array in the list: skipped like a structure
            skipping_list_ = true;
            return true;
        }
        if (inner_++ == 0) object_.emplace_back(key_, "(structure)");
        return true;
    }
    bool close() {
        if (inner_ > 0) {
            --inner_;
            if (inner_ == 0 && skipping_list_) {
                skipping_list_ = false;
                depth_ = kList;
            }
            return true;
        }
        if (depth_ == kObject) {
            sets_.push_back(omm_entry(object_, "object " + std::to_string(++count_)));
            depth_ = listed_ ? kList : kDone;
        } else {
            depth_ = kDone;
        }
        return true;
    }
    void not_object() {
        ElementEntry e = omm_entry({}, "object " + std::to_string(++count_));
        e.Error = "not an OMM object";
        sets_.push_back(std::move(e));
    }

    static constexpr int kList = 1, kObject = 2, kDone = 3;
    std::vector<ElementEntry>& sets_;
    OmmObject object_;
    std::string key_;
    int depth_ = 0, inner_ = 0, count_ = 0;
    bool any_ = false, listed_ = false, skipping_list_ = false;
};

}  // namespace

bool read_omm_json(std::string_view content, std::vector<ElementEntry>& sets, std::string& error) {
    if (nesting(content) > kMaxNesting) {
        error = "JSON nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
    }
    // Parsed into a list of its own first: a document that is not well formed adds nothing, as before.
    std::vector<ElementEntry> read;
    OmmHandler handler(read);
    if (!nlohmann::json::sax_parse(content.begin(), content.end(), &handler)) {
        error = "JSON not well formed";
        return false;
    }
    if (!handler.any()) {
        error = "JSON holds no array of OMM objects";
        return false;
    }
    sets.insert(sets.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return true;
}
