// The file a plot back end writes, replaced whole: the page goes to a temporary file that takes the
// plot file's name only once complete (platform::ReplacementFile), so a failure leaves the earlier
// plot file as it was. A link under the name, which the user gave, is followed. The first failure is
// kept as a message naming the file and the reason.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

class PlotFile {
public:
    explicit PlotFile(const std::string& path) : path_(path), file_(path, platform::LinkPolicy::Follow) {
        if (!file_.ok()) failure_ = platform::file_failure("create plot file", path_, file_.error());
    }
    PlotFile(const PlotFile&) = delete;
    PlotFile& operator=(const PlotFile&) = delete;

    // Writes the bytes; false once the file has failed.
    bool write(const void* data, std::size_t n) {
        if (failed()) return false;
        if (file_.write(std::string_view(static_cast<const char*>(data), n))) return true;
        failure_ = platform::file_failure("write plot file", path_, file_.error());
        return false;
    }
    bool write(std::string_view s) { return write(s.data(), s.size()); }
    // Marks the file failed (a back end's own error) unless it has failed already.
    void fail() {
        if (!failed()) failure_ = platform::file_failure("write plot file", path_, "");
    }
    bool failed() const { return !failure_.empty(); }
    // Puts the page in place of the plot file; true when every write and that succeeded.
    bool close() {
        if (failed()) return false;
        if (file_.commit()) return true;
        failure_ = platform::file_failure("write plot file", path_, file_.error());
        return false;
    }
    // The message of the first failure, else nullptr.
    const char* failure() const { return failed() ? failure_.c_str() : nullptr; }

private:
    std::string path_;
    platform::ReplacementFile file_;
    std::string failure_;
};
