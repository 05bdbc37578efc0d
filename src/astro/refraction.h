// Atmospheric refraction.
#pragma once

// Apparent elevation (degrees) of a true elevation e (degrees), for the visible horizon of HORIZON:
// a refraction table from 5 to 30 degrees, a tangent law above, a table of apparent elevations near
// the horizon and a constant below it.
double APPARENT_ELEV(double e);
