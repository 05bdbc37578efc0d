#include "tracks/checkedfile.h"

#include <utility>

CheckedFile::CheckedFile(const std::string& path)
    : path_(path), file_(std::make_unique<platform::ReplacementFile>()), flushed_(std::chrono::steady_clock::now()) {
    if (!file_->open(path, platform::LinkPolicy::Follow)) fail();
    buffer_.reserve(kFlushBytes + 4096);
}

bool CheckedFile::write(std::string_view record) {
    if (!ok()) return false;
    buffer_.append(record);
    // The clock is read every few records only: a report may have a million of them.
    const bool due = buffer_.size() >= kFlushBytes ||
                     (++sinceClock_ % 64 == 0 && std::chrono::steady_clock::now() - flushed_ >= kFlushAge);
    return !due || flush();
}

bool CheckedFile::flush() {
    if (!ok()) return false;
    flushed_ = std::chrono::steady_clock::now();
    if (buffer_.empty()) return true;
    const bool written = file_->write(buffer_);
    buffer_.clear();
    return written || fail();
}

bool CheckedFile::close() {
    if (!flush()) return false;
    return file_->commit() || fail();
}

bool CheckedFile::fail() {
    error_ = file_->error().empty() ? "write failed" : file_->error();
    file_->discard();
    buffer_.clear();
    return false;
}
