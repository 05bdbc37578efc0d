// Orbit Mean-elements Message (OMM) element files in their three common encodings: CSV with a header
// row, CCSDS XML (one <omm> per object, normally inside an <ndm>), and JSON (an array of objects).
// Every form carries the same keywords (OBJECT_NAME, EPOCH, MEAN_MOTION, ..., MEAN_MOTION_DDOT); each
// object becomes one ElementEntry exactly as its 3-line equivalent would. The readers work on a buffer
// and never throw.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sgp/elementreader.h"

// One OMM object: its keywords (upper case) and their values as text, in the order given.
using OmmObject = std::vector<std::pair<std::string, std::string>>;

// Converts one object. The keywords read are OBJECT_NAME, EPOCH, MEAN_MOTION, ECCENTRICITY,
// INCLINATION, RA_OF_ASC_NODE, ARG_OF_PERICENTER, MEAN_ANOMALY, EPHEMERIS_TYPE, NORAD_CAT_ID, BSTAR,
// MEAN_MOTION_DOT and MEAN_MOTION_DDOT; all but OBJECT_NAME and EPHEMERIS_TYPE (0 when absent) are
// required. A keyword that is missing or empty, or a value that does not read, sets Error naming the
// keyword; only BSTAR may be empty (or JSON null), and then reads as 0. where: "line 3", "object 2".
ElementEntry omm_entry(const OmmObject& object, const std::string& where);

// An OMM epoch, "2018-01-05T12:34:56.789" or the day-of-year form "2018-005T12:34:56.789" (a "Z" at
// the end, a blank for the "T" and a missing time of day are accepted). Gives the year and the day of
// the year with its fraction (1.0 = 0 h on 1 January). False when it does not read.
bool parse_omm_epoch(std::string_view text, int& year, double& day);

// The readers of the three encodings: append the objects of content to sets, in document order.
// False, with error set, when the document as a whole does not read; the objects before the fault
// are kept.
bool read_omm_csv(std::string_view content, std::vector<ElementEntry>& sets, std::string& error);
bool read_omm_xml(std::string_view content, std::vector<ElementEntry>& sets, std::string& error);
bool read_omm_json(std::string_view content, std::vector<ElementEntry>& sets, std::string& error);
