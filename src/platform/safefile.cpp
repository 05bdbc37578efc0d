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
#include <ctime>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::string reason(int err) { return std::strerror(err != 0 ? err : EIO); }

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What a name that is not a regular file holds, in words.
std::string held_by(mode_t mode) {
    if (S_ISDIR(mode)) return "the name is a folder";
    if (S_ISFIFO(mode)) return "the name is a FIFO";
    if (S_ISSOCK(mode)) return "the name is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "the name is a device";
    return "the name is not a regular file";
}

}  // namespace

std::string file_failure(std::string_view attempt, std::string_view name, std::string_view why) {
    std::string text = "Cannot ";
    text.append(attempt).append(" ").append(name);
    if (!why.empty()) text.append(": ").append(why);
    return text;
}

// fdatasync on a thread of its own, one at a time: a request while one runs is refused (the next one
// covers its bytes too). The first failure is kept.
struct ReplacementFile::BackgroundSync {
    explicit BackgroundSync(int fd) : fd_(fd), thread_([this] { run(); }) {}
    ~BackgroundSync() { finish(); }

    bool request() {
        std::lock_guard lock(mutex_);
        if (busy_) return false;
        busy_ = true;
        wake_.notify_one();
        return true;
    }
    // Waits for the sync under way and ends the thread: 0, or the errno of the first failure.
    int finish() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable()) thread_.join();
        return error_;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return busy_ || stop_; });
            if (!busy_) return;
            lock.unlock();
            const int failed = fdatasync(fd_) != 0 ? errno : 0;
            lock.lock();
            if (error_ == 0) error_ = failed;
            busy_ = false;
        }
    }

    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool busy_ = false, stop_ = false;
    int error_ = 0;
    std::thread thread_;
};

// The background sync ended; false (the file failed) when one of its syncs did.
bool ReplacementFile::end_sync() {
    if (!sync_) return true;
    const int err = sync_->finish();
    sync_.reset();
    return err == 0 || fail(SaveResult::Failed, reason(err));
}

ReplacementFile::ReplacementFile() = default;

ReplacementFile::ReplacementFile(const std::string& path, LinkPolicy links, bool keep_owner) {
    open(path, links, keep_owner);
}

bool ReplacementFile::open(const std::string& path, LinkPolicy links, bool keep_owner) {
    discard();
    error_.clear();
    kind_ = SaveResult::Saved;
    uid_ = gid_ = static_cast<unsigned>(-1);
    ownerRequired_ = keep_owner;
    if (path.empty()) return fail(SaveResult::Failed, "no file name");
    target_ = path;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && links == LinkPolicy::Follow) {
        // The file the link leads to is replaced; the link stays.
        char* real = realpath(path.c_str(), nullptr);
        // A dangling link: a file created through it could land anywhere.
        if (real == nullptr) return fail(SaveResult::NotRegular, "the name is a link to no file");
        target_ = real;
        std::free(real);
    }
    // With LinkPolicy::Replace a link itself is what the rename replaces, unless it leads to something
    // other than a regular file, which is refused as that would be.
    bool exists = stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return fail(SaveResult::Failed, reason(errno));
    if (exists && !S_ISREG(st.st_mode)) return fail(SaveResult::NotRegular, held_by(st.st_mode));
    struct stat own {};
    if (links == LinkPolicy::Replace && lstat(target_.c_str(), &own) == 0 && S_ISLNK(own.st_mode))
        exists = false;  // the new file takes the link's place with the mode of a new file
    if (exists) {
        // Write permission by the mode bits as well, which the superuser's access() would overlook.
        if (access(target_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
            return fail(SaveResult::ReadOnly, "the file is read-only");
        mode_ = st.st_mode & 07777;
        // The replacement keeps the owner and group of the file it replaces where it may.
        if (st.st_uid != geteuid() || st.st_gid != getegid()) {
            uid_ = st.st_uid;
            gid_ = st.st_gid;
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode_ = 0666 & ~mask;
    }
    written_ = synced_ = 0;
    temp_ = target_ + ".tmpXXXXXX";
    fd_ = mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int err = errno;
        temp_.clear();
        return fail(SaveResult::Failed, "no temporary file can be made in " + folder_of(target_) + ": " + reason(err));
    }
    return true;
}

ReplacementFile::~ReplacementFile() { discard(); }

bool ReplacementFile::fail(SaveResult kind, std::string why) {
    if (error_.empty()) {
        kind_ = kind;
        error_ = std::move(why);
    }
    discard();
    return false;
}

void ReplacementFile::discard() {
    if (sync_) sync_->finish();
    sync_.reset();
    buffer_.clear();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    completed_ = false;
}

bool ReplacementFile::put(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(SaveResult::Failed, reason(n < 0 ? errno : ENOSPC));
        bytes.remove_prefix(static_cast<std::size_t>(n));
        written_ += n;
    }
    // Every few MiB what was written so far is put on the disk by a thread of the file's own while
    // writing goes on: the disk's flush costs in proportion to what it holds, so that the sync at the
    // end waits for the tail alone.
    constexpr long long kSyncEvery = 2 << 20;
    if (written_ - synced_ >= kSyncEvery) {
        if (!sync_) sync_ = std::make_unique<BackgroundSync>(fd_);
        if (sync_->request()) synced_ = written_;
    }
    return true;
}

bool ReplacementFile::flush() {
    if (!put(buffer_)) return false;
    buffer_.clear();
    return true;
}

bool ReplacementFile::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    // A caller's own buffer of a good size goes to the file as it is.
    if (buffer_.empty() && bytes.size() >= kBufferSize) return put(bytes);
    buffer_.append(bytes);
    return buffer_.size() < kBufferSize || flush();
}

bool ReplacementFile::complete() {
    if (completed_) return true;
    if (fd_ < 0 || !flush() || !end_sync()) return false;
    if (fchmod(fd_, mode_) != 0) return fail(SaveResult::Failed, reason(errno));
    if (uid_ != static_cast<unsigned>(-1) && fchown(fd_, uid_, gid_) != 0 && ownerRequired_)
        return fail(SaveResult::Failed, "the file's owner cannot be kept: " + reason(errno));
    if (fsync(fd_) != 0) return fail(SaveResult::Failed, reason(errno));
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return fail(SaveResult::Failed, reason(errno));
    completed_ = true;
    return true;
}

bool ReplacementFile::commit() {
    if (!complete()) return false;
    if (rename(temp_.c_str(), target_.c_str()) != 0) return fail(SaveResult::Failed, reason(errno));
    temp_.clear();
    completed_ = false;
    // The rename itself on the disk: a crash just after it keeps the new file.
    const int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

int64_t unix_time_now() { return static_cast<int64_t>(std::time(nullptr)); }

bool file_modified_unix(const std::string& path, int64_t& seconds) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    seconds = static_cast<int64_t>(st.st_mtime);
    return true;
}

}  // namespace platform
