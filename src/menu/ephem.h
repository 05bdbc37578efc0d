// Loading element sets from the element file into the satellite slots, and the element listing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Finds a set in SETTINGS.EphemFile by catalogue number or by a fragment of its name and stores it in
// slot 1..10 (ELEMSTORE, SatName, NORAD, SatStatus; clears Autopoint when it names the slot).
// mode 0: asks for the key on the console; a name held by several sets gives a pick list (number, name,
// epoch) to choose from, one held by one set takes it; sets the slot's SatJD and SatDur to the defaults
// (index 11) and shows the listing; it asks again after "not found" or an empty pick.
// mode nonzero: searches for the slot's NORAD (or SatName) without questions; not found marks the
// slot 1. quit: true after an empty reply or when the element file is missing.
// A set with a number that cannot be read is reported with its name and line number and skipped.
void EPHEM(int16_t mode, int16_t slot, bool& quit);

// Month/day hour:minute:second of a day of the year (1.0 = 0 h on 1 January), to the nearest second,
// as 14 characters without leading blanks ("2/1 12:00:00" padded). An instant rounding to hour 24 is
// given as 0 h of the next day of the same month.
std::string DAYTODATE(int16_t year, double day);

// Clears the console and lists an element set; the values are as read from the file (degrees,
// revolutions per day, the exponents applied), year with four digits. catalogue: the number as the
// file writes it; empty: catalogue_text(number).
void DEBUG(int32_t number, int16_t year, double day, double incl, double node, double ecc, double argp, double meananom,
           double meanmotion, double ndot2, double nddot6, double bstar, std::string_view name,
           std::string_view catalogue = {});
