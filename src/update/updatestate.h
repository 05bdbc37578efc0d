// What the last update knew, kept in a small text file beside the element file ("<file>.update"):
// the element file it wrote (by a hash of its content), when every source was last read, and each
// source's validators (ETag, Last-Modified) for conditional requests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SourceValidators {
    std::string Url;
    std::string ETag;
    std::string LastModified;
};

struct UpdateState {
    uint64_t FileHash = 0;                  // hash of the element file as the update left it
    int64_t Checked = 0;                    // seconds since 1970 when every source was last read, 0: never
    std::vector<SourceValidators> Sources;  // in the order of the configuration's sources
};

// 64-bit FNV-1a of a text.
uint64_t content_hash(std::string_view text);

// The state file of an element file.
std::string state_file_name(const std::string& elementFile);

// Reads a state file; false when there is none or it does not read (state then empty).
bool read_update_state(const std::string& path, UpdateState& state);
std::string update_state_text(const UpdateState& state);
