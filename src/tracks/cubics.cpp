#include "tracks/cubics.h"

void IRREGCUBE(double t0, double t1, double t2, double t3, double y0, double y1, double y2, double y3, double& A,
               double& B, double& C, double& D) {
    const double s1 = (y0 - y1) / (t0 - t1);
    const double s2 = (y0 - y2) / (t0 - t2);
    const double s3 = (y0 - y3) / (t0 - t3);
    const double q = (s1 - s3) / (t1 - t3);
    A = ((s1 - s2) / (t1 - t2) - q) / (t2 - t3);
    B = q - A * (t0 + t1 + t3);
    C = s1 - B * (t0 + t1) - A * (t0 * t0 + t0 * t1 + t1 * t1);
    D = y0 - t0 * (C + t0 * (B + t0 * A));
}

void REGCUBE(double h, const double y[4], double& A, double& B, double& C, double& D) {
    A = (3.0 * (y[1] - y[2]) + y[3] - y[0]) / (6.0 * h * h * h);
    B = (y[0] - 2.0 * y[1] + y[2]) / (2.0 * h * h);
    C = (-2.0 * y[0] - 3.0 * y[1] + 6.0 * y[2] - y[3]) / (6.0 * h);
    D = y[1];
}
