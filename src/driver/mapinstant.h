// Moving a drawn map through time: the map instant set from a Julian date, the site's zone offset,
// the clock's "now", and the time steps of the map keys.
#pragma once

#include <cstdint>
#include <string>

// The site's zone offset at instant jd (UT), in days east of Greenwich.
double site_offset_days(double jd);

// The computer clock's instant as a Julian date (UT).
double clock_now_jd();

// Makes jd (UT) the map instant: TRACKTIME.MapDate/MapTime (zone time when SETTINGS.LocalStart is
// on, to the second), SITETIME, the epochs and Delta T follow, and the dynamical-time arguments are
// set for it (JDTOTC). The track window of every satellite slot that has one moves by the same time,
// so each track keeps its place about the map instant.
void set_map_instant(double jd);

// The time steps of "]" and "[": 1 s, 10 s, 1 min, 10 min, 1 h, 1 day, 7 days.
constexpr int kTimeSteps = 7;
constexpr int kFirstTimeStep = 2;  // 1 min
// Seconds of step k (0 .. kTimeSteps - 1) and its name ("10 min").
double time_step_seconds(int k);
std::string time_step_name(int k);

// The rates of live mode, map seconds per second of the clock, slowest (backwards) first: -600, -60,
// -10, -1, 1, 10, 60, 600.
constexpr int kLiveRates = 8;
constexpr int kFirstLiveRate = 4;  // 1x
int live_rate(int k);
// "60x", "-10x".
std::string live_rate_name(int k);
// Milliseconds between live frames at rate k: one frame for each second of map time, at most 10
// frames and at least one a second.
int live_frame_ms(int k);
