// Saving a text file without harming what the name points at: a device, a FIFO, a read-only file,
// a symbolic link or another user's file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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

// Overwrites an existing regular file from the start; the file keeps its inode, mode and owner.
SaveResult write_in_place(const std::string& path, std::string_view contents) {
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SaveResult::Failed;
    struct stat st{};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        close(fd);
        return SaveResult::NotRegular;
    }
    ok = ftruncate(fd, 0) == 0 && write_all(fd, contents) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok ? SaveResult::Saved : SaveResult::Failed;
}

}  // namespace

SaveResult save_text_file(const std::string& path, std::string_view contents) {
    // Where a symbolic link points is the file saved; the link itself stays.
    std::string target = path;
    struct stat link{};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            // A dangling link: nothing to replace, and a file created through it could land anywhere.
            return SaveResult::NotRegular;
        }
        target = real;
        std::free(real);
    }
    struct stat st{};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return SaveResult::NotRegular;
    // Write permission by the mode bits as well, which the superuser's access() would overlook.
    if (exists && (access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)) return SaveResult::ReadOnly;

    std::string temp = target + ".tmpXXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        // No temporary file in that folder: an existing file is written in place, a new one created.
        if (exists) return write_in_place(target, contents);
        const int nfd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (nfd < 0) return SaveResult::Failed;
        bool ok = write_all(nfd, contents) && fsync(nfd) == 0;
        ok = close(nfd) == 0 && ok;
        return ok ? SaveResult::Saved : SaveResult::Failed;
    }
    bool owner_kept = true;
    bool ok = write_all(fd, contents) && take_mode_of(fd, exists ? &st : nullptr, owner_kept);
    if (ok && !owner_kept) {
        // The owner cannot be kept: the file is rewritten where it is instead.
        close(fd);
        unlink(temp.c_str());
        return write_in_place(target, contents);
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), target.c_str()) == 0) return SaveResult::Saved;
    unlink(temp.c_str());
    return SaveResult::Failed;
}

}  // namespace platform
