// Fuzz target: rocket trajectory files, through the rocket track of a map (TRACKS with slot -1). The
// input's length picks a horizon map or a full 24-hour rectangular one (with its wrap through 0 h).
// The track resolution is five minutes, ticks and tags every ten minutes and every hour: a track that
// runs to the 999-hour bound then has 11,989 points and takes a few milliseconds in this build, so
// that inputs at the bound, which the fuzzer soon favours, do not slow it down (at the default 10 s
// such a track has 359,641 points and takes about a second with the sanitizers and the coverage).
#include "fuzz_harness.h"
#include "state/settings.h"
#include "tracks/tracks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    SETTINGS.PlotMode = PlotModeKind::Rocket;
    SETTINGS.EphemFile = "FUZZ.TRJ";
    TRACKTIME.TrackRes = 300;
    TRACKTIME.TickRes = 600;
    TRACKTIME.TagRes = 3600;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_file("FUZZ.TRJ", data, size);
    if (size % 2 == 0) fuzz::map(ProjectionKind::Stereographic, 90.0, 30.0, 160.0);
    else fuzz::map(ProjectionKind::Rectangular, 12.0, 0.0, 24.0);
    bool abort = false;
    TRACKS(-1, abort);
    return 0;
}
