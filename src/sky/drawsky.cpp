// DRAWSKY: the constellation figures, the Sun, Moon and planets, the stars, star names and deep-sky objects of one map.
#include "sky/stars.h"

#include "astro/setinstant.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "graphics/pen.h"
#include "sky/bodies.h"
#include "sky/catalog.h"
#include "sky/constellations.h"
#include "sky/deepsky.h"
#include "sky/place.h"
#include "sky/starnames.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/mapview.h"
#include "state/settings.h"

void DRAWSKY(bool listOnly) {
    const bool horizon = MAPATTRIB.Projection == ProjectionKind::Stereographic;
    const double savedEquinox = EPOCHSET.TargetEquinox;
    if (horizon) set_target_equinox(SITETIME.JD);
    // The figures first, under everything else.
    if (!listOnly && MAPFLAGS.Constellations) draw_constellations();
    draw_bodies(listOnly);
    if (!listOnly) {
        const bool haveStars = star_count() > 0;
        if (haveStars) plot_sky_stars();
        if (MAPFLAGS.LabelStars && haveStars) {
            pen_ink(colour::Yellow);
            OUTPUT1(0, 26, "Plotting star name labels...");
            pen_ink(colour::White);
            LABELSTARS(VIEWSCALE.SymbolScale);
        }
        if (MAPFLAGS.DeepSky) {
            pen_ink(colour::Yellow);
            OUTPUT1(0, 18, "Adding deep-sky objects.  Hit ESC to abort.");
            pen_ink(colour::LightBlue);
            GALAXIES();
        }
    }
    if (horizon) set_target_equinox(savedEquinox);
}
