// The pass report as comma-separated values (RFC 4180): a header row, then one row per pass.
#pragma once

#include <string>
#include <string_view>

#include "tracks/passreport.h"
#include "tracks/stdmag.h"

class CsvPassReport final : public PassReport {
public:
    // file: started; mags: the standard magnitudes (a set not in them has "unknown" as its magnitude).
    CsvPassReport(CheckedFile file, StdMagnitudes mags);
    std::string format(const PassRecord& pass) const override;

    // One field, in double quotes when it holds a comma, a quote, a line break or edge blanks. A text
    // that a spreadsheet would take for a formula (it begins with =, +, - or @ and is not a number)
    // gets a leading apostrophe, so that it is shown as written and never evaluated.
    static std::string field(std::string_view text);

private:
    std::string header() const override;
    std::string cut_line(std::string_view why) const override;

    StdMagnitudes mags_;
};
