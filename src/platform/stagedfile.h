// Replacing a file only once its new contents are known good: the new version is written beside
// the old one under a temporary name, checked by the caller, then renamed over it in one step.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class StagedFile {
public:
    StagedFile() = default;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    // Removes the temporary file unless it was committed.
    ~StagedFile();

    // Writes contents to a temporary file in the folder of path (a symbolic link is followed and
    // stays a link), with the mode, owner and group of the file it is to replace. False, with why
    // set, when path names something that is not a regular file, a read-only file, or a folder
    // that takes no new file; nothing is changed then.
    bool write(const std::string& path, std::string_view contents, std::string& why);
    // The temporary file, for reading back before commit.
    const std::string& temp_path() const { return temp_; }
    // Renames the temporary file over the target. False, with why, when that fails (the old file
    // is then untouched).
    bool commit(std::string& why);

private:
    std::string target_, temp_;
};

// Seconds since 1970-01-01 UTC, now and at a file's last modification (false when it has none).
int64_t unix_time_now();
bool file_modified_unix(const std::string& path, int64_t& seconds);

}  // namespace platform
