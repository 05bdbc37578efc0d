// The all-satellite search: the passes of every set of the element file in the window of slot 0,
// written as a report and, from the map driver, drawn on the map.
#pragma once

// Searches each set of SETTINGS.EphemFile from SATTIMES.SatJD(0) for SatDur(0) hours and writes one
// record per pass to the report file SATLIST.Report after two heading lines. textOnly: the report
// alone, with the set names on the console; otherwise each pass is also drawn (TRACKS slot 0) and
// the names go to the graphics screen. Slot 0's window is the same afterwards; ESC ends the call.
void ALLTRACKS(bool textOnly);
