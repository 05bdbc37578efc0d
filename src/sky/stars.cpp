// The star pass: catalogue records to star symbols, 300 at a time.
#include "sky/stars.h"

#include <algorithm>
#include <cmath>

#include "astro/aberration.h"
#include "astro/altaz.h"
#include "astro/nutation.h"
#include "astro/precess.h"
#include "astro/refraction.h"
#include "graphics/declutter.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "sky/catalog.h"
#include "sky/place.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/constants.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/pointbuf.h"
#include "state/settings.h"
#include "state/sky.h"

namespace {


// Start record of the pass through right ascension ra: the zone holding ra, then the record search.
int32_t record_at(double ra) {
    const int16_t zones = STARINDEX.ZoneCount;
    int16_t i = 0;
    while (i < zones - 1 && !(STARINDEX.ZoneRA[i] <= ra && ra <= STARINDEX.ZoneRA[i + 1])) ++i;
    int32_t rec = STARINDEX.ZoneFirst[i];
    const double width = STARINDEX.ZoneRA[i + 1] - STARINDEX.ZoneRA[i];
    const double frac = width > 0.0 ? (ra - STARINDEX.ZoneRA[i]) / width : 0.0;
    FIRSTSTAR(rec, STARINDEX.ZoneFirst[i + 1] - 1, ra, frac);
    return rec;
}

}  // namespace

int16_t star_class(float mag) {
    const float m = std::max(0.0f, (mag - STARSTYLE.MinMag) * 16.999f / STARSTYLE.MagRange);
    return static_cast<int16_t>(std::min(16.0f, m));
}

bool star_symbol(float mag, float scale, float& s, int16_t& colour) {
    const int16_t c = star_class(mag);
    s = STARSTYLE.StarSize[c] * scale;
    colour = STARSTYLE.StarColour[c];
    return s < -0.008f;  // in single precision, as the sizes are: -0.008f itself is a pixel
}

int16_t plot_star_radius(float mag, float scale) {
    const StarStyleRec& st = STARSTYLE;
    if (mag < st.MidMag) {
        return static_cast<int16_t>(nint(scale * (105.0f - 140.0f * std::max(0.0f, mag - st.MinMag) / st.MagRange)));
    }
    return static_cast<int16_t>(nint(scale * 68.0f * (st.MaxMag - mag) / st.MagRange) + 1);
}

bool BLOCKED(int32_t ix, int32_t iy) {
    for (int body = 1; body <= 2; ++body) {
        const int64_t dx = std::abs(static_cast<int64_t>(ix) - SUNMOONDISC.DiscX[body]);
        if (dx > SUNMOONDISC.DiscR[body]) continue;
        const int64_t dy = std::abs(static_cast<int64_t>(iy) - SUNMOONDISC.DiscY[body]);
        if (dy <= SUNMOONDISC.DiscR[body] && dx * dx + dy * dy <= SUNMOONDISC.DiscR2[body]) return true;
    }
    return false;
}

// The plot file leaves out every star under the Sun's or the Moon's disc, the screen only once a disc
// is drawn.
void PLOTSTARS(int16_t n) {
    const float scale = VIEWSCALE.SymbolScale;
    pen_ink(colour::White);
    for (int16_t k = 1; k <= n; ++k) {
        const int32_t ix = POINTBUF.PtX[k];
        const int32_t iy = POINTBUF.PtY[k];
        if (!ONGRAPH(ix, iy)) continue;
        const bool blocked = BLOCKED(ix, iy);
        const bool screen = SUNMOONDISC.NoDisc || !blocked;
        const int16_t plotR = plot_star_radius(POINTBUF.PtMag[k], scale);
        CircleSize size{blocked ? -1 : std::abs(plotR), 0.0};
        float s = 0.0f;
        int16_t colour = 0;
        const bool disc = screen && star_symbol(POINTBUF.PtMag[k], scale, s, colour);
        if (disc) {
            size.screenR = -s;
        } else if (screen) {
            pen_dot(ix, iy, colour);
        }
        pen_circle(ix, iy, size, plotR >= 0 ? Fill::Solid : Fill::Outline);
        if (disc) mark_disc(XCRT(ix), YCRT(iy), std::max(-s, 0.001f * plotR), POINTBUF.PtMag[k], MarkKind::Star);
    }
}

void star_ra_passes(int32_t first[2], int32_t last[2], int16_t& count) {
    const int32_t stars = star_count();
    const int32_t start = record_at(SKYRANGE.RAMin);
    int32_t end = record_at(SKYRANGE.RAMax);
    // The record search never returns the last record of a zone, so the catalogue's last star (and a
    // star standing exactly at RAMax) would never be read: take in the records up to RAMax.
    double ra = 0.0;
    while (end < stars && read_star_ra(end + 1, ra) && ra <= SKYRANGE.RAMax) ++end;
    if (SKYRANGE.RAWraps) {
        first[0] = start;
        last[0] = stars;
        first[1] = 1;
        last[1] = end;
        count = 2;
    } else {
        first[0] = start;
        last[0] = end;
        count = 1;
    }
}

int32_t plot_sky_stars() {
    pen_ink(colour::Yellow);
    OUTPUT1(0, 20, "Plotting stars.  Hit ESC to abort.");
    OpenCatalogue cat(star_file_path());
    if (!cat.ok()) return 0;

    int32_t first[2], last[2];
    int16_t passes = 0;
    star_ra_passes(first, last, passes);

    const bool motion = REDUCTIONS.ProperMotion;
    const double pm = EPOCHSET.PMFactor;
    const bool precess = REDUCTIONS.Precess && std::fabs(EPOCHSET.PrecYears) > 0.1;
    const bool horizon = MAPATTRIB.Projection == ProjectionKind::Stereographic;
    const double toRad = 15.0 * ANGLECONST.DegToRad;
    int32_t accepted = 0;
    int16_t k = 1;
    bool aborted = false;
    for (int16_t p = 0; p < passes && !aborted; ++p) {
        for (int32_t rec = first[p]; rec <= last[p]; ++rec) {
            StarRecord star;
            if (!read_star(rec, motion, star)) continue;
            double ra = star.RA;
            double dec = star.Dec;
            if (motion) {
                ra += star.PmRA * pm;
                dec += star.PmDec * pm;
            }
            // Written so that a damaged record (a NaN field) is skipped too instead of drawn at the centre.
            if (!(star.Mag <= STARSTYLE.MaxMag) || !(dec >= SKYRANGE.DecMin && dec <= SKYRANGE.DecMax) ||
                !std::isfinite(ra)) {
                continue;
            }
            ra *= toRad;
            dec *= ANGLECONST.DegToRad;
            ABERRATION(ra, dec);
            if (precess) PRECESS(ra, dec, SETTINGS.CatJD, ra, dec);
            if (REDUCTIONS.Nut) NUTATE(ra, dec);
            POINTBUF.PtLon[k] = ra / toRad;
            POINTBUF.PtLat[k] = dec * ANGLECONST.RadToDeg;
            POINTBUF.PtMag[k] = star.Mag;
            if (horizon) {
                double az = 0.0, el = 0.0;
                GETALTAZ(POINTBUF.PtLon[k], POINTBUF.PtLat[k], SITETIME.LST, az, el);
                POINTBUF.PtLon[k] = az;
                POINTBUF.PtLat[k] = APPARENT_ELEV(el);
                if (LANDOPTS.Occult && POINTBUF.PtLat[k] < HORIZON.HorizonElev) continue;
            }
            ++accepted;
            if (k == kPointBufSize) {
                project_points(1, kPointBufSize);
                PLOTSTARS(kPointBufSize);
                k = 0;
                if (esc_pressed()) {
                    aborted = true;
                    break;
                }
            }
            ++k;
        }
    }
    if (!aborted) {
        --k;
        if (k > 0) {
            project_points(1, k);
            PLOTSTARS(k);
        }
    }
    return accepted;
}
