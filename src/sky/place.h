// Small steps shared by the sky overlays: projecting POINTBUF with the map's projection and placing one
// catalogued object on the map.
#pragma once

#include <cstdint>

// Projects POINTBUF points first .. first+n-1 with the projection of MAPATTRIB (RTRANSFORM, PTRANSFORM
// or ATRANSFORM; horizon maps expect azimuth and elevation in the points).
void project_points(int16_t first, int16_t n);

// Places an object of right ascension ra (hours) and declination dec (degrees) for the equinox jd0
// (Julian date) into point 1 of POINTBUF: precessed to the map's equinox whatever REDUCTIONS.Precess
// says, turned into refracted azimuth and elevation on horizon maps, and projected. False when it lies
// below the horizon of a horizon map with LANDOPTS.Occult on, or off the frame.
bool place_object(double ra, double dec, double jd0);
// The same into point k, on the frame or off it; false only below the horizon as above.
bool project_object(double ra, double dec, double jd0, int16_t k);
