#include "platform/stagedfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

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
        target_ = real;
        std::free(real);
    }
    struct stat st{};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        return false;
    }
    if (exists && (access(target_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)) {
        why = "is read-only";
        return false;
    }
    std::string temp = target_ + ".tmpXXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        why = system_error("cannot be written beside");
        return false;
    }
    temp_ = temp;
    bool ok = write_all(fd, contents);
    if (ok && exists) {
        ok = fchmod(fd, st.st_mode & 07777) == 0;
        if (ok && (st.st_uid != geteuid() || st.st_gid != getegid())) ok = fchown(fd, st.st_uid, st.st_gid) == 0;
    } else if (ok) {
        const mode_t mask = umask(0);
        umask(mask);
        ok = fchmod(fd, 0666 & ~mask) == 0;
    }
    ok = ok && fsync(fd) == 0;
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
