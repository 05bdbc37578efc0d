// Kepler's equation.
#pragma once

// Solves M = E - e sin E by iteration to 1e-9 degree. In: mean anomaly m (degrees), eccentricity e < 1.
// Out: eccentric anomaly ea (degrees).
void KEPLER(double m, double e, double& ea);
