// Shared placement steps of the sky overlays.
#include "sky/place.h"

#include "astro/altaz.h"
#include "astro/precess.h"
#include "astro/refraction.h"
#include "graphics/pen.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/pointbuf.h"
#include "state/settings.h"

void project_points(int16_t first, int16_t n) {
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: RTRANSFORM(first, n); break;
        case ProjectionKind::Polar: PTRANSFORM(first, n); break;
        case ProjectionKind::Stereographic: ATRANSFORM(first, n); break;
    }
}

bool project_object(double ra, double dec, double jd0, int16_t k) {
    const double toRad = 15.0 * ANGLECONST.DegToRad;
    double a = ra * toRad;
    double d = dec * ANGLECONST.DegToRad;
    PRECESS(a, d, jd0, a, d);
    POINTBUF.PtLon[k] = a / toRad;
    POINTBUF.PtLat[k] = d * ANGLECONST.RadToDeg;
    if (MAPATTRIB.Projection == ProjectionKind::Stereographic) {
        double az = 0.0, el = 0.0;
        GETALTAZ(POINTBUF.PtLon[k], POINTBUF.PtLat[k], SITETIME.LST, az, el);
        POINTBUF.PtLon[k] = az;
        POINTBUF.PtLat[k] = APPARENT_ELEV(el);
        if (LANDOPTS.Occult && POINTBUF.PtLat[k] < HORIZON.HorizonElev) return false;
    }
    project_points(k, 1);
    return true;
}

bool place_object(double ra, double dec, double jd0) {
    return project_object(ra, dec, jd0, 1) && ONGRAPH(POINTBUF.PtX[1], POINTBUF.PtY[1]);
}
