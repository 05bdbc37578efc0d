// The sets of an element file read at once, a 3-line file in parallel pieces.
#pragma once

#include <string>
#include <vector>

#include "sgp/elementreader.h"

struct SetBatch {
    bool Opened = false;                            // false: the file could not be read
    std::vector<const ElementEntry*> Sets;          // in file order, as ElementReader gives them
    std::string Error;                              // the document's own fault (ElementReader::error)
    std::vector<std::vector<ElementEntry>> Pieces;  // the sets themselves, as each piece of the file gave them
};

// Reads the file at path with up to threads threads. A 3-line file is cut at name lines that the
// reader is sure to take as names, the pieces read side by side and the line numbers of their messages
// made the file's again (each piece its own, as it is read): the sets come out exactly as one
// ElementReader pass gives them. The OMM forms are read in one piece.
SetBatch read_set_batch(const std::string& path, int threads);
