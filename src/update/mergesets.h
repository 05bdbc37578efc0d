// Merging the sets of several sources into one element file: one set per catalogue number, the one
// with the newest epoch; the text of the merged file; and the check of the file as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "update/elementbody.h"

// The merged sets in order of first appearance.
class SetMerge {
public:
    // Adds sets; a set whose catalogue number is already held replaces the one held (in its place)
    // only when its epoch is newer.
    void add(std::vector<SourceSet> sets);
    const std::vector<SourceSet>& sets() const { return sets_; }

private:
    std::vector<SourceSet> sets_;
};

// The text of an element file holding the sets in order: 3-line text made of the sets' own lines when
// every set came from 3-line text, else OMM CSV (a header row, one row a set).
std::string merged_text(const std::vector<SourceSet>& sets);

// Compares the sets of a written file's content, as the element reader reads them, with the sets
// meant to be in it: the same number, each usable, with the same catalogue number, epoch (to 1 ms)
// and elements (ephemeris type included: a type-3 set, whose coefficient line OMM cannot carry, does
// not pass in OMM CSV). Returns what differs first, or "" when all agree.
std::string check_written(std::string_view content, const std::vector<SourceSet>& sets);
