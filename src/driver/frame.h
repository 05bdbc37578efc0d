// The frame and captions of every map: the frame rectangle, the map title and the title line under it
// on the left, the epoch and equinox label on the right; on the screen and in the plot file. The texts
// are kept in MAPCAPTION.
#pragma once

#include <cstdint>
#include <string>

#include "state/fixedtext.h"

// Writes the year of Julian date jd from position pos (from 1) of label to its end, the rest blanked,
// then right after it the elapsed fraction of the year as a point and two decimals (".50"). A date in
// the last 0.5 % of a year is written as the next year and ".00". The label keeps its length.
void APPENDLABEL(std::string& label, int16_t pos, double jd);
template <std::size_t N>
void APPENDLABEL(FixedText<N>& label, int16_t pos, double jd) {
    std::string s(label.view());
    APPENDLABEL(s, pos, jd);
    label = s;
}

// Builds MAPCAPTION.EpochLabel from the map epoch and equinox: "Ep J2000.00  Eq J2000.00",
// "Ep B1950.0  Eq B1950.0".
void frame_epoch_label();
// The frame, on the screen and in the plot file, and the plot file's epoch label right-aligned under its
// right-hand corner.
void plot_map_frame();
// Screen: the banner and the title block; builds MAPCAPTION.TitleLine and LocalMarker.
void draw_screen_frame();
// Plot file: the map title and the title line under the frame.
void plot_captions();
// Screen: the epoch and age of each drawn satellite slot on the map title's line, at the right.
void screen_element_ages();
