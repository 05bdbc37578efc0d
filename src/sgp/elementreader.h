// One reader for every element-file format: 3-line (name line, line 1, line 2, and the coefficient
// line of ephemeris type 3) and the OMM forms CSV, XML and JSON. The format is recognised by the
// content, never by the file name. The sets come out in file order, each decoded in full, with the
// reason when one cannot be used and the warnings of one that can.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sgp/elements.h"

enum class ElementFormat { ThreeLine, OmmCsv, OmmXml, OmmJson };

// One element set of a file.
struct ElementEntry {
    std::string Name;                   // object name as written, at most 50 characters
    std::string Catalogue;              // catalogue number as shown (catalogue_text of Fields.Norad)
    ElementFields Fields;               // as written: degrees, revolutions per day, two-digit year
    std::string Where;                  // "line 12" (3-line, CSV) or "object 3" (XML, JSON), for messages
    std::string Error;                  // why the set cannot be used, naming the field; empty when it can be
    std::vector<std::string> Warnings;  // problems of a usable set, each naming the line or field
};

// All the sets of one file's content. Error: the document as a whole does not read (XML or JSON not
// well formed, no header row); the sets read before the fault are kept.
struct ElementDocument {
    ElementFormat Format = ElementFormat::ThreeLine;
    std::vector<ElementEntry> Sets;
    std::string Error;
};

// The format of a file's content: the first character that is not blank (a UTF-8 byte-order mark is
// skipped) "<" is XML and "[" or "{" JSON; a first line naming NORAD_CAT_ID or OBJECT_NAME in comma-
// separated columns is CSV; anything else is read as 3-line text.
ElementFormat detect_element_format(std::string_view content);
const char* element_format_name(ElementFormat format);

// Reads content of any format (detect_element_format) into its sets.
ElementDocument read_element_text(std::string_view content);

// The 3-line reader. A line is at most 80 characters (the rest is ignored, a DOS line end is dropped).
// Lines that are not line 1 are skipped, the last of them naming the set that follows; a set that
// follows with no name line of its own takes the last line of the set before it. A set cut short by
// the end of the file is dropped.
std::vector<ElementEntry> read_three_line(std::string_view content);

// The sets of an element file, one after the other. The file is read whole when it is opened.
class ElementReader {
public:
    // False when the file cannot be read (it is missing).
    bool open(const std::string& fileName);
    // The next set in file order; false after the last one.
    bool next(ElementEntry& entry);
    ElementFormat format() const { return doc_.Format; }
    // Number of sets in the file, usable or not.
    std::size_t count() const { return doc_.Sets.size(); }
    // The fault of the document as a whole, shown after its last readable set; empty when none.
    const std::string& error() const { return doc_.Error; }

private:
    ElementDocument doc_;
    std::size_t at_ = 0;
};

// The console texts of a set that cannot be used and of a warning of one that can, shared by the
// element loader and the all-satellite search:
//   Error: unreadable eccentricity in line 10 of FILE (set "NAME") - set skipped.
//   Warning: wrong checksum in line 7 of FILE (set "NAME" 25544) - set used.
std::string element_error_text(const ElementEntry& entry, const std::string& fileName);
std::string element_warning_text(const ElementEntry& entry, const std::string& warning, const std::string& fileName);
