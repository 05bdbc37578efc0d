// Output files replaced whole: the new contents go to a temporary file beside the target, which is
// renamed over it only once complete and on the disk. The target is never opened, so a FIFO or a
// device under its name cannot block or receive the output, and a failure leaves it as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool take_mode_of(int fd, const struct stat* old, bool& owner_kept) {
    owner_kept = true;
    if (old == nullptr) {
        const mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    }
    if (fchmod(fd, old->st_mode & 07777) != 0) return false;
    if (old->st_uid != geteuid() || old->st_gid != getegid()) owner_kept = fchown(fd, old->st_uid, old->st_gid) == 0;
    return true;
}

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::string reason(int err) { return std::strerror(err != 0 ? err : EIO); }

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path, LinkPolicy links, bool keep_owner) {
    if (path.empty()) {
        fail(SaveResult::Failed, "no file name");
        return;
    }
    target_ = path;
    struct stat st{};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && links == LinkPolicy::Follow) {
        // The file the link leads to is replaced; the link stays.
        char* real = realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            // A dangling link: a file created through it could land anywhere.
            fail(SaveResult::NotRegular, "a link to no file");
            return;
        }
        target_ = real;
        std::free(real);
    }
    // With LinkPolicy::Replace a link itself is what the rename replaces, unless it leads to something
    // other than a regular file, which is refused as that would be.
    bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        fail(SaveResult::NotRegular, S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
        return;
    }
    struct stat own{};
    if (links == LinkPolicy::Replace && lstat(target_.c_str(), &own) == 0 && S_ISLNK(own.st_mode))
        exists = false;  // the new file takes the link's place with the mode of a new file
    if (exists) {
        // Write permission by the mode bits as well, which the superuser's access() would overlook.
        if (access(target_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) {
            fail(SaveResult::ReadOnly, "read-only");
            return;
        }
        mode_ = st.st_mode & 07777;
        if (keep_owner) {
            uid_ = st.st_uid;
            gid_ = st.st_gid;
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode_ = 0666 & ~mask;
    }
    temp_ = target_ + ".tmpXXXXXX";
    fd_ = mkstemp(temp_.data());
    if (fd_ < 0) {
        const int err = errno;
        temp_.clear();
        fail(SaveResult::Failed, "no temporary file can be made in " + folder_of(target_) + ": " + reason(err));
        return;
    }
    fcntl(fd_, F_SETFD, FD_CLOEXEC);
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::fail(SaveResult kind, std::string why) {
    if (!error_.empty()) return;
    kind_ = kind;
    error_ = std::move(why);
    discard();
}

void ReplacementFile::discard() {
    buffer_.clear();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

bool ReplacementFile::flush() {
    std::string_view bytes = buffer_;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(SaveResult::Failed, reason(n < 0 ? errno : ENOSPC));
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    buffer_.clear();
    return true;
}

bool ReplacementFile::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    buffer_.append(bytes);
    return buffer_.size() < kBufferSize || flush();
}

bool ReplacementFile::commit() {
    if (fd_ < 0) return false;
    if (!flush()) return false;
    if (fchmod(fd_, mode_) != 0) {
        fail(SaveResult::Failed, reason(errno));
        return false;
    }
    if (uid_ != static_cast<unsigned>(-1) && (uid_ != geteuid() || gid_ != getegid()) && fchown(fd_, uid_, gid_) != 0) {
        fail(SaveResult::Failed, "the file's owner cannot be kept: " + reason(errno));
        return false;
    }
    if (fsync(fd_) != 0) {
        fail(SaveResult::Failed, reason(errno));
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        fail(SaveResult::Failed, reason(errno));
        return false;
    }
    if (rename(temp_.c_str(), target_.c_str()) != 0) {
        fail(SaveResult::Failed, reason(errno));
        return false;
    }
    temp_.clear();
    // The rename itself on the disk: a crash just after it keeps the new file.
    const int dir = open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

SaveResult save_text_file(const std::string& path, std::string_view contents, std::string* why) {
    ReplacementFile file(path, LinkPolicy::Follow, true);
    if (file.write(contents) && file.commit()) return SaveResult::Saved;
    if (why) *why = file.error();
    return file.kind();
}

void report_failure(const std::string& message) {
    if (!window_is_open()) std::fprintf(stderr, "vespra: %s\n", message.c_str());
}

}  // namespace platform
