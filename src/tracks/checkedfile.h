// An output file replaced whole and written in buffers of whole records, with every write and the
// close checked: the file under every pass report format.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

class CheckedFile {
public:
    // Bytes held before they go to the file, and the longest they are held.
    static constexpr std::size_t kFlushBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds kFlushAge{100};

    // Starts the replacement of path (a temporary file beside it). ok() tells whether that worked;
    // error() says why not. The file at path is not touched before close().
    explicit CheckedFile(const std::string& path);

    bool ok() const { return file_ && error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // Adds one whole record to the buffer. The buffer goes to the file once it holds kFlushBytes or
    // kFlushAge after the last write (the clock read every 64 records), always as a whole number of
    // records, so the file under way never ends inside a record. False once any write has failed.
    bool write(std::string_view record);
    // Writes what the buffer holds.
    bool flush();

    // Writes the buffer, puts the file on the disk and renames it over path. False when that or any
    // earlier write failed: the file at path is then as it was before, and error() says why.
    bool close();

private:
    bool fail();

    std::string path_;
    std::unique_ptr<platform::ReplacementFile> file_;
    std::string error_;
    std::string buffer_;
    std::chrono::steady_clock::time_point flushed_;
    unsigned sinceClock_ = 0;  // records since the clock was last read
};
