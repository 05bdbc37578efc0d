// A pass report of the all-satellite search, the interface every format (text, CSV, iCalendar)
// implements, and opening one in the format its file name asks for.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tracks/checkedfile.h"
#include "tracks/passrecord.h"

// A pass report being written: begin(), then the records in the order they are to stand, then
// finish(). Every call returns false once a write has failed; the file named is replaced only by a
// finish() that succeeds.
class PassReport {
public:
    explicit PassReport(CheckedFile file) : file_(std::move(file)) {}
    virtual ~PassReport() = default;
    PassReport(const PassReport&) = delete;
    PassReport& operator=(const PassReport&) = delete;

    bool begin() { return file_.write(header()); }
    // The bytes of one pass's record. It reads only what the report was made with, so the workers of
    // a search may format their passes at the same time.
    virtual std::string format(const PassRecord& pass) const = 0;
    // One record as format() made it.
    bool write(std::string_view record) { return file_.write(record); }
    bool record(const PassRecord& pass) { return write(format(pass)); }
    // Ends the report and replaces the file with it. cut: why the search stopped before the end of its
    // window, in words ("stopped by ESC after 12 of 40 sets"), empty when it ran to the end; the text
    // and CSV reports then end with a line that says so, and the calendar stays a valid file.
    bool finish(std::string_view cut = {});
    // Why the last call returned false, in words to show after the file's name; empty while all is well.
    const std::string& error() const { return file_.error(); }
    // The format may list the passes set by set (ReportOrder=Satellite); the others are always by rise time.
    virtual bool may_list_by_set() const { return false; }

    // The first words of the line that ends a report cut short.
    static constexpr std::string_view kIncomplete = "Report incomplete: ";

protected:
    virtual std::string header() const = 0;
    virtual std::string cut_line(std::string_view why) const = 0;
    virtual std::string trailer() const { return {}; }

private:
    CheckedFile file_;
};

// Starts the report file at path and returns its writer, before begin(). The text report is the
// format of every name no other format claims. nullptr when the file cannot be made; error then says
// why, in a sentence to show the user.
std::unique_ptr<PassReport> open_pass_report(const std::string& path, std::string& error);
