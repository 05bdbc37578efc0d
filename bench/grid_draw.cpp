// Cost of the projections and of a whole coordinate grid. Prints microseconds per projected point for
// each projection (batches of 300), and milliseconds per grid of each projection on the screen alone
// and with the plot file (written to the temporary folder).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../tests/common/map_view.h"
#include "driver/geometry.h"
#include "graphics/display.h"
#include "graphics/pen.h"
#include "platform/platform.h"
#include "sky/grids.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// fov in degrees for every projection: the rectangular map's RFOV is its hours.
void set_map(ProjectionKind kind, double lon, double lat, double fov) {
    MAPATTRIB.DelRA = 15;
    MAPATTRIB.DelDec = 10;
    vsptest::set_map_view(kind, lon, lat, kind == ProjectionKind::Rectangular ? fov / 15 : fov);
}

void grid() {
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: RGRID(MAPATTRIB.DelRA / 15, MAPATTRIB.DelDec); break;
        case ProjectionKind::Polar: PGRID(MAPATTRIB.DelRA / 15, MAPATTRIB.DelDec); break;
        case ProjectionKind::Stereographic: AGRID(MAPATTRIB.DelRA, MAPATTRIB.DelDec); break;
    }
}

}  // namespace

int main() {
    platform::set_headless(true);
    SITELAT.SinLat = std::sin(40 * 0.0174532925199433);
    SITELAT.CosLat = std::cos(40 * 0.0174532925199433);
    SITETIME.LST = 100;
    REDUCTIONS.Precess = false;
    const struct {
        const char* name;
        ProjectionKind kind;
        double lon, lat, fov;
    } maps[] = {
        {"rectangular", ProjectionKind::Rectangular, 5.5, 10, 60},
        {"polar", ProjectionKind::Polar, 6, 60, 60},
        {"stereographic", ProjectionKind::Stereographic, 200, 30, 90},
    };
    for (int i = 1; i <= kPointBufSize; ++i) {
        POINTBUF.PtLon[i] = std::fmod(i * 0.37, 24.0);
        POINTBUF.PtLat[i] = std::fmod(i * 7.3, 170.0) - 85.0;
    }
    const std::string plot = (std::filesystem::temp_directory_path() / "vsp_bench.plt").string();
    for (const auto& m : maps) {
        set_map(m.kind, m.lon, m.lat, m.fov);
        const int batches = 20000;
        auto t0 = Clock::now();
        for (int b = 0; b < batches; ++b) {
            if (m.kind == ProjectionKind::Rectangular) RTRANSFORM(1, kPointBufSize);
            else if (m.kind == ProjectionKind::Polar) PTRANSFORM(1, kPointBufSize);
            else ATRANSFORM(1, kPointBufSize);
        }
        const double per_point = seconds_since(t0) / (double(batches) * kPointBufSize) * 1e6;

        GRAPHON();
        SCREENCOLOR(11);
        const int grids = 200;
        t0 = Clock::now();
        for (int g = 0; g < grids; ++g) {
            set_map(m.kind, m.lon, m.lat, m.fov);
            grid();
        }
        const double screen_ms = seconds_since(t0) / grids * 1e3;

        PENSTATE.HPGL = true;
        PLOTFILE.HPGLFile = plot;
        t0 = Clock::now();
        for (int g = 0; g < grids; ++g) {
            set_map(m.kind, m.lon, m.lat, m.fov);
            INITIALIZELASER();
            grid();
            PENUP();
            CLOSELASER();
        }
        const double plot_ms = seconds_since(t0) / grids * 1e3;
        PENSTATE.HPGL = false;
        std::printf(
            "%-14s projection %.4f us/point   grid %.3f ms on the screen, %.3f ms with the plot file (%ju bytes)\n",
            m.name, per_point, screen_ms, plot_ms, static_cast<std::uintmax_t>(std::filesystem::file_size(plot)));
    }
    std::filesystem::remove(plot);
    return 0;
}
