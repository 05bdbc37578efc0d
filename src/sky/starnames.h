// Star labels from "STARNAME.TXT": proper names, or Greek-letter (Bayer) designations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Labels the stars of the star-name file brighter than LABELOPTS.LabelMag, on the screen and, when
// a plot file is open, in the plot file. scale is VIEWSCALE.SymbolScale. On wide maps in name mode the
// Pleiades get one cluster label instead of the names of their members. A missing file draws nothing;
// a record that does not read is skipped.
void LABELSTARS(float scale);

// Greek-mode label of a designation (first 8 characters used). k: 0 when the designation does not start
// with a Greek letter (two letters "al", "be", ... "ps", or "ome" for omega), then label is the whole
// designation; else 1..24 (alpha..omega) and label is character 128 + k followed by what is left once the
// letter's name is removed up to a blank or a digit 1..9, cut to 8 characters.
void greek_label(std::string_view designation, std::string& label, int16_t& k);

// True when a star of this name and file position (hours, degrees) is one of the Pleiades that the
// cluster label stands for: a name starting with one of the nine members' prefixes, lying within 2
// degrees of the cluster.
bool pleiades_member(std::string_view name, double ra, double dec);
