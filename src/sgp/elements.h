// The element-set decoding rules: line-1 recognition, the fixed columns of line 1, line 2 and the
// coefficient line of ephemeris type 3, and the conversion to internal units. Used by the element
// loader (EPHEM) and by the all-satellite search.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

// One element set as written in the file: degrees, revolutions per day (and per day squared and
// cubed, the exponents applied), eccentricity and BSTAR as read.
struct ElementFields {
    int16_t Year = 0;  // two digits
    double EpochDay = 0.0;
    double NDot2 = 0.0;
    double NDDot6 = 0.0;
    double BStar = 0.0;
    int16_t EphemType = 0;
    int32_t NoradLine1 = 0;         // catalogue number of line 1 (columns 3-7)
    int32_t Norad = 0;              // catalogue number of line 2, the one the set is known by
    double Incl = 0.0, Node = 0.0;  // degrees
    double Ecc = 0.0;
    double ArgPerigee = 0.0, MeanAnomaly = 0.0;  // degrees
    double MeanMotion = 0.0;                     // revolutions per day
    std::array<double, 10> Coef{};               // [1..9]: mantissa x 10^(-digit) of the coefficient line
};

// One element set in internal units (radians, radians per minute and its powers), as ELEMSTORE keeps it.
struct ElementSet {
    double EpochYear = 0.0;  // four-digit year, from epoch_year
    double EpochDay = 0.0;
    double Incl = 0.0, Node = 0.0, Ecc = 0.0, ArgPerigee = 0.0, MeanAnomaly = 0.0;
    double MeanMotion = 0.0, NDot2 = 0.0, NDDot6 = 0.0, BStar = 0.0;
    std::array<double, 10> HandeCoef{};  // [1..9]
    int16_t EphemType = 0;
};

// A line is line 1 when column 1 is "1", column 2 blank, columns 70-80 blank and column 69 holds a
// character not below "0". Only the first 80 characters count.
bool is_line1(std::string_view line);

// Read the fields of each line into f. The catalogue numbers of line 1 and line 2 may be written in
// the Alpha-5 form ("A0001" = 100001). Each returns false when a numeric field cannot be read
// (f is then partly filled and must not be used).
bool decode_line1(std::string_view line, ElementFields& f);
bool decode_line2(std::string_view line, ElementFields& f);
bool decode_coefline(std::string_view line, ElementFields& f);

// The field of line 1 or line 2 that decode_line1/decode_line2 could not read ("epoch day",
// "eccentricity"...), or "" when every field reads.
std::string unreadable_line1_field(std::string_view line);
std::string unreadable_line2_field(std::string_view line);

// Check digit of an element line: the sum of its digits in columns 1-68, each "-" counting 1, modulo 10.
int line_checksum(std::string_view line);
// False when column 69 holds a digit other than line_checksum; a line without a digit there has no
// check digit to compare.
bool checksum_matches(std::string_view line);

// Applies the unit conversions of loading.
// Four-digit epoch year of a two-digit element-set year: 57..99 are 1957..1999, 00..56 are 2000..2056
// (no element set predates 1957, so every older file reads as before).
int16_t epoch_year(int16_t twoDigitYear);

ElementSet convert_elements(const ElementFields& f);

// Fixed-column numeric fields: blanks around the number are ignored, an all-blank field is zero, an
// explicit decimal point overrides the implied decimals. Return false when the field is not a number.
bool read_real_field(std::string_view field, int impliedDecimals, double& value);
bool read_int_field(std::string_view field, int32_t& value);

// The columns first..last (from 1) of a line; columns beyond its end read as blanks (empty).
std::string_view columns(std::string_view line, int first, int last);

// The element file read line by line: at most 80 characters a line count, a DOS line end is dropped,
// and the number of the last line read is kept for messages. Closed when it goes out of scope.
class ElementFile {
public:
    explicit ElementFile(const std::string& name) : in_(name) {}
    bool is_open() const { return in_.is_open(); }
    bool next(std::string& line) {
        if (!std::getline(in_, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 80) line.resize(80);
        ++number_;
        return true;
    }
    int number() const { return number_; }

private:
    std::ifstream in_;
    int number_ = 0;
};
