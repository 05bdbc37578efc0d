// The text pass report: two heading lines and one 72-character line per pass, times on the search's clock.
#pragma once

#include <memory>
#include <string>

#include "tracks/passreport.h"

// The line of one pass without its line end, in the PC character set (the file gets it in UTF-8): start
// date, time, azimuth and elevation in columns 1-26, culmination time, azimuth and elevation in 29-45,
// end in 48-64, the end's day mark from column 65 ("+1" when the pass ends on the day after its start,
// nothing on the same day), the catalogue number right-aligned to column 72 (one of more than seven
// characters, or beside a day mark one of more than five, runs past it after one blank). Azimuth and
// elevation are whole degrees and the console's degree character.
std::string text_pass_line(const PassRecord& pass);

// The text report written to file, which the writer owns from here on: each line is text_pass_line's
// (in UTF-8), then one blank and the set's name.
std::unique_ptr<PassReport> make_text_report(CheckedFile file);
