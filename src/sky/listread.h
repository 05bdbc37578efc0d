// The star-name and deep-sky text files: where they are found, and their records read as list-directed
// free-format input (values separated by blanks or a comma, texts in apostrophes or double quotes with
// a doubled quote standing for one, two commas in a row leaving a value empty, "/" ending the values).
#pragma once

#include <fstream>
#include <string>
#include <string_view>

// Path of a sky text file ("STARNAME.TXT", "DEEPSKY.TXT"): the current directory first, then the folder
// of the star catalogue (star_file_path), then the program's data folder (platform::data_dir). Empty when
// none holds it.
std::string sky_text_path(std::string_view name);

// The first record of either file: the equinox year of the coordinates. False when it does not read.
bool read_equinox_record(std::string_view line, double& year);

// Opens a sky text file found by sky_text_path and reads up to its equinox record, skipping lines that do
// not read as one. Out: the stream standing at the first object record, jd0 the Julian date of 1 January
// of the equinox year. False when the file is not found (then named in red on the map's message line
// with the paths tried), does not open or holds no equinox record.
bool open_sky_text(std::string_view name, std::ifstream& in, double& jd0);

// One object record: designation or catalogue number, name (both may be empty), right ascension
// (hours), declination (degrees), magnitude. False when the record does not read as these five values
// (missing or malformed numbers, an unterminated text); the outputs are then unspecified.
bool read_object_record(std::string_view line, std::string& id, std::string& name, double& ra, double& dec,
                        double& mag);
