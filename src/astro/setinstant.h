// The map instant: Julian date, local sidereal time, proper-motion epoch and target equinox.
#pragma once

// From TRACKTIME.MapDate/MapTime (zone time when SETTINGS.LocalStart is on) fills SITETIME.JD,
// SITETIME.LST (mean sidereal time; apparent when REDUCTIONS.Nut is on), EPOCHSET, OBLIQUITY and,
// when REDUCTIONS.Nut is on, NUTANGLES.
void SETINSTANT();
