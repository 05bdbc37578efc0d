// Shared placement steps of the sky overlays.
#include "sky/place.h"

#include "astro/altaz.h"
#include "astro/precess.h"
#include "astro/refraction.h"
#include "graphics/pen.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/driver.h"
#include "state/land.h"
#include "state/menu.h"
#include "state/sky.h"

void PROJECTPOINTS(int16_t first, int16_t n) {
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: RTRANSFORM(first, n); break;
        case ProjectionKind::Polar: PTRANSFORM(first, n); break;
        case ProjectionKind::Stereographic: ATRANSFORM(first, n); break;
    }
}

bool PLACEOBJECT(double ra, double dec, double jd0) {
    const double toRad = 15.0 * ANGLECONST.DegToRad;
    double a = ra * toRad;
    double d = dec * ANGLECONST.DegToRad;
    PRECESS(a, d, jd0, a, d);
    POINTBUF.PtLon[1] = a / toRad;
    POINTBUF.PtLat[1] = d * ANGLECONST.RadToDeg;
    if (MAPATTRIB.Projection == ProjectionKind::Stereographic) {
        double az = 0.0, el = 0.0;
        GETALTAZ(POINTBUF.PtLon[1], POINTBUF.PtLat[1], SITETIME.LST, az, el);
        POINTBUF.PtLon[1] = az;
        POINTBUF.PtLat[1] = APPARENT_ELEV(el);
        if (LANDOPTS.Occult && POINTBUF.PtLat[1] < HORIZON.HorizonElev) return false;
    }
    PROJECTPOINTS(1, 1);
    return ONGRAPH(POINTBUF.PtX[1], POINTBUF.PtY[1]);
}
