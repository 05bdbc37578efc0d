// The map instant: Julian date, local sidereal time, proper-motion epoch and target equinox.
#pragma once

// From TRACKTIME.MapDate/MapTime (zone time when SETTINGS.LocalStart is on) fills SITETIME.JD,
// SITETIME.LST (mean sidereal time; apparent when REDUCTIONS.Nut is on), EPOCHSET, OBLIQUITY and,
// when REDUCTIONS.Nut is on, NUTANGLES.
void SETINSTANT();

// Sets EPOCHSET.TargetEquinox to jd (Julian date) and EPOCHSET.PrecYears to match; OBLIQUITY and NUTANGLES
// are left as they are. DRAWSKY draws the sky of a horizon map in the equinox of date this way and then
// puts the map's equinox back.
void set_target_equinox(double jd);
