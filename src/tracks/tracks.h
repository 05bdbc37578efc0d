// Satellite and rocket tracks on the map: coarse samples in a scratch file, cubic interpolation to
// TRACKTIME.TrackRes, the direction from the site, horizon and lighting tests, and the drawing with
// markers, ticks and time tags on the screen and in the plot file.
#pragma once

#include <cstdint>
#include <string>

#include "sgp/satmodel.h"
#include "state/fixedtext.h"

// Loads the element set of satellite slot 1..10 into SATMODEL, the satellite that TRACKS, FINDPASS and
// sat_now work on (SELECTELEMS).
void select_slot_model(int16_t slot);

// Draws the track of satellite slot 1..10 (after select_slot_model), of the all-satellite search slot 0, or
// of the rocket trajectory in SETTINGS.EphemFile (slot -1) over the map just drawn, with the pen layer
// open. abort: set when ESC was pressed during the track.
void TRACKS(int16_t slot, bool& abort);

// One satellite track of the all-satellite search, with everything TRACKS reads of a slot: the model
// (propagated as the track is drawn), the window, the name of the title line and the catalogue number
// of the labels (as SatListRec::norad_text gives it).
struct TrackSubject {
    SatModel& Model;
    double StartJD = 0.0, Hours = 0.0;
    std::string Name, Norad;
};

// Draws the subject's track as TRACKS draws slot 0, without touching the slot's records.
void draw_track(const TrackSubject& subject, bool& abort);
// Where a satellite at geocentric x, y, z (Earth radii, frame of date) stands on the map at jd (UT)
// with local sidereal time lst (degrees): lon, lat as the projection takes them (right ascension in
// hours and declination in degrees, precessed when the map equinox is not the date's; on a horizon
// map azimuth and elevation in degrees); range in Earth radii. The track and the satellite marks
// share it.
void track_place(double x, double y, double z, double jd, double lst, double& lon, double& lat, double& range);
// Projects POINTBUF entry j (lon, lat as track_place gives them) into its plot units.
void track_project(int16_t j);

// Advances the sample window by one record of the scratch file (the oldest slot takes it) and
// recomputes the three cubics of TRACKWINDOW. False when the scratch file has no further record;
// the window is then unchanged.
bool TRACKCOEFF();

// Draws from POINTBUF entry 1 to entry 2 (plot units). offgraph (in/out): entry 1 was off the map, so
// the line starts at the border; with wrapok a jump of over half the frame width (a path crossing 0 h
// on a full 24-hour Rectangular map) goes to one side edge at the mean height and on from the other.
void EXTENDTRACK(bool wrapok, bool& offgraph);

// A 40-plot-unit tick at right angles to the path at entry 2 when seconds (since the track start) is a
// multiple of TRACKTIME.TickRes (none when TickRes is 0) and entries 1 and 2 differ.
void PLOTTICK(int32_t seconds);

// Time tag text "MM/DD HH:MM:SS" of a date and hours of the day, seconds left out when zero and blank
// tens removed ("6/15 3:04:05", "12/1 10:30"). A time that rounds to 24 h moves the date to the next
// day (month and day in/out; the end of a month passes to the next by MONTHLEN).
void MAKELABEL(int16_t& month, int16_t& day, double hours, FixedText<14>& label);

// Shows the message of propagator error code for the satellite slot: on the graphics message row 1
// for slot 0, on the console otherwise; then pauses 1.5 seconds when a window shows it and no keystroke
// script runs.
void ERRORMSG(int16_t code, int16_t slot);
// The same for the catalogue number norad, on message row 1 (onGraphics) or the console.
void propagation_error_message(int16_t code, const std::string& norad, bool onGraphics);
