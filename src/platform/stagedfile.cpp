/*
 * Stages a file's replacement in two calls, write and then commit, which share temp_ and target_.
 * A non-empty temp_ means a staged file is waiting: a successful write sets it, a successful
 * commit empties it, and the destructor deletes whatever it still names. Two helpers read the
 * clock and a file's modification time.
 */
#include "platform/stagedfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/internal.h"

namespace platform {
namespace {

std::string system_error(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

}  // namespace

StagedFile::~StagedFile() {
    if (!temp_.empty()) unlink(temp_.c_str());
}

bool StagedFile::write(const std::string& path, std::string_view contents, std::string& why) {
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    target_ = path;
    struct stat link{};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            why = "is a link to nothing";
            return false;
        }
        // Renaming over the link's own path would replace the link, so the resolved path becomes
        // the target.
        target_ = real;
        std::free(real);
    }
    struct stat st{};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        return false;
    }
    // Renaming needs write permission on the folder, not the file, so a read-only file has to be
    // refused here. The mode bits count too, since access lets root write anyway: 0444 & 0222 is
    // 0.
    if (exists && (access(target_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)) {
        why = "is read-only";
        return false;
    }
    std::string temp = target_ + ".tmpXXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        why = system_error("cannot be written (no temporary file beside it)");
        return false;
    }
    temp_ = temp;
    // A file of another owner that cannot be given to that owner is refused: the replacement is
    // all or nothing, never written in place.
    bool owner_kept = true;
    bool ok = write_all(fd, contents) && take_mode_of(fd, exists ? &st : nullptr, owner_kept) && owner_kept;
    ok = ok && fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when an earlier
    // step failed.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        why = system_error("could not be written");
        unlink(temp_.c_str());
        temp_.clear();
    }
    return ok;
}

bool StagedFile::commit(std::string& why) {
    if (temp_.empty()) {
        why = "has nothing to replace it with";
        return false;
    }
    if (rename(temp_.c_str(), target_.c_str()) != 0) {
        why = system_error("could not be replaced");
        return false;
    }
    temp_.clear();
    return true;
}

int64_t unix_time_now() { return static_cast<int64_t>(std::time(nullptr)); }

bool file_modified_unix(const std::string& path, int64_t& seconds) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return false;
    seconds = static_cast<int64_t>(st.st_mtime);
    return true;
}

}  // namespace platform
