#include "astro/planets.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/kepler.h"
#include "astro/planets_tables.h"
#include "state/astro.h"
#include "state/constants.h"

namespace {

// Mean elements referred to the mean equinox of date, polynomials c0 + c1 T + c2 T^2 + c3 T^3 in
// Julian centuries of dynamical time from J1900 (Meeus 1979, the table of planetary elements).
// Angles in degrees; a in AU.
struct ElementRow {
    double L[4];     // mean longitude
    double a;        // semi-major axis
    double e[4];     // eccentricity
    double i[4];     // inclination
    double w[4];     // argument of perihelion
    double node[4];  // longitude of the ascending node
};

constexpr ElementRow ELEMENTS[7] = {
    {{178.179078, 149474.07078, 0.0003011, 0},
     0.3870986,  // Mercury
     {0.20561421, 2.046e-5, -3e-8, 0},
     {7.002881, 0.0018608, -1.83e-5, 0},
     {28.753753, 0.3702806, 0.0001208, 0},
     {47.145944, 1.1852083, 0.0001739, 0}},
    {{342.767053, 58519.21191, 0.0003097, 0},
     0.7233316,  // Venus
     {0.00682069, -4.774e-5, 9.1e-8, 0},
     {3.393631, 0.0010058, -1e-6, 0},
     {54.384186, 0.5081861, -0.0013864, 0},
     {75.779647, 0.89985, 0.00041, 0}},
    {{293.737334, 19141.69551, 0.0003107, 0},
     1.5236883,  // Mars
     {0.0933129, 9.2064e-5, -7.7e-8, 0},
     {1.850333, -0.000675, 1.26e-5, 0},
     {285.431761, 1.0697667, 0.0001313, 4.14e-6},
     {48.786442, 0.7709917, -1.4e-6, -5.33e-6}},
    {{238.049257, 3036.301986, 0.0003347, -1.65e-6},
     5.202561,  // Jupiter
     {0.04833475, 0.00016418, -4.676e-7, -1.7e-9},
     {1.308736, -0.0056961, 3.9e-6, 0},
     {273.277558, 0.5994317, 0.00070405, 5.08e-6},
     {99.443414, 1.01053, 0.00035222, -8.51e-6}},
    {{266.564377, 1223.509884, 0.0003245, -5.8e-6},
     9.554747,  // Saturn
     {0.05589232, -0.0003455, -7.28e-7, 7.4e-10},
     {2.492519, -0.0039189, -1.549e-5, 4e-8},
     {338.3078, 1.0852207, 0.00097854, 9.92e-6},
     {112.790414, 0.8731951, -0.00015218, -5.31e-6}},
    {{244.19747, 429.863546, 0.000316, -6e-7},
     19.21814,  // Uranus
     {0.0463444, -2.658e-5, 7.7e-8, 0},
     {0.772464, 0.0006253, 3.95e-5, 0},
     {98.071581, 0.985765, -0.0010745, -6.1e-7},
     {73.477111, 0.4986678, 0.0013117, 0}},
    {{84.457994, 219.885914, 0.0003205, -6e-7},
     30.10957,  // Neptune
     {0.00899704, 6.33e-6, -2e-9, 0},
     {1.779242, -0.0095436, -9.1e-6, 0},
     {276.045975, 0.3256394, 0.00014095, 4.113e-6},
     {130.681389, 1.098935, 0.00024987, -4.718e-6}},
};

// Row of ELEMENTS (from 1) for body codes 1..8; 0 for the Earth.
constexpr int16_t ELEMENT_ROW[9] = {0, 1, 2, 0, 3, 4, 5, 6, 7};

bool validCode(int16_t code) { return code >= 1 && code <= 9 && code != 3; }

constexpr int16_t MERCURY = 1, VENUS = 2, MARS = 4, JUPITER = 5, SATURN = 6, URANUS = 7, NEPTUNE = 8, PLUTO = 9;

double sind(double x) { return std::sin(x * ANGLECONST.DegToRad); }
double cosd(double x) { return std::cos(x * ANGLECONST.DegToRad); }

double poly(const double (&c)[4], double t, double t2, double t3) { return c[0] + c[1] * t + c[2] * t2 + c[3] * t3; }

double sumSaturn(const SaturnTerm* terms, int n, const double* f, double nu) {
    double s = 0;
    for (int k = 0; k < n; ++k) {
        const SaturnTerm& q = terms[k];
        s += (q.c0 + (q.c1 + q.c2 * nu) * nu) * f[q.f1] * f[q.f2];
    }
    return s;
}

template <int N>
double sumSaturn(const SaturnTerm (&terms)[N], const double* f, double nu) {
    return sumSaturn(terms, N, f, nu);
}

// Arguments of the outer planets for one pass (angles in radians), shared by the perturbations of
// the elements and the periodic corrections of the heliocentric place.
struct OuterArgs {
    double nu = 0;                      // T/5 + 0.1
    double P = 0, Q = 0, S = 0, G = 0;  // mean longitudes of Jupiter, Saturn, Uranus, Neptune
    double zeta = 0, psi = 0;           // Q - P, S - Q
    double sinQ = 0, cosQ = 0, sin2Q = 0, cos2Q = 0;
    double satF[SATURN_FACTORS] = {};  // Saturn's factors, filled for Saturn only
};

// Jupiter's perturbations of the elements: A (mean longitude, degrees), B (perihelion, degrees),
// C (eccentricity, 1e-7), D (semi-major axis, AU).

void jupiterSums(const OuterArgs& g, double& A, double& B, double& C, double& D) {
    const double nu = g.nu, nu2 = nu * nu;
    const double V = 5 * g.Q - 2 * g.P, W = 2 * g.P - 6 * g.Q + 3 * g.S;
    const double sV = std::sin(V), cV = std::cos(V), s2V = std::sin(2 * V);
    const double sW = std::sin(W);
    const double z = g.zeta;
    const double s1 = std::sin(z), s2 = std::sin(2 * z), s3 = std::sin(3 * z), s4 = std::sin(4 * z);
    const double c1 = std::cos(z), c2 = std::cos(2 * z), c3 = std::cos(3 * z), c4 = std::cos(4 * z),
                 c5 = std::cos(5 * z);
    const double sQ = g.sinQ, cQ = g.cosQ, s2Q = g.sin2Q, c2Q = g.cos2Q;

    A = (0.331364 - 0.010281 * nu - 0.004692 * nu2) * sV + (0.003228 - 0.064436 * nu + 0.002075 * nu2) * cV -
        (0.003083 + 0.000275 * nu - 0.000489 * nu2) * s2V + 0.002472 * sW + 0.013619 * s1 + 0.018472 * s2 +
        0.006717 * s3 + 0.002775 * s4 +
        ((0.007275 - 0.001253 * nu) * s1 + 0.006417 * s2 + 0.002439 * s3 - (0.033839 + 0.001125 * nu) * c1 -
         0.003767 * c2) *
            sQ +
        (-(0.035681 + 0.001208 * nu) * s1 - 0.004261 * s2 + 0.002178 + (-0.006333 + 0.001161 * nu) * c1 -
         0.006675 * c2 - 0.002664 * c3) *
            cQ +
        (-0.002572 * s1 - 0.003567 * s2) * s2Q + (0.002094 * c1 + 0.003342 * c2) * c2Q;

    C = (3606 + 130 * nu - 43 * nu2) * sV + (1289 - 580 * nu) * cV +
        (-6764 * s1 - 1110 * s2 - 224 * s3 - 204 + (1284 + 116 * nu) * c1 + 188 * c2) * sQ +
        ((1460 + 130 * nu) * s1 + 224 * s2 - 817 + 6074 * c1 + 992 * c2 + 508 * c3 + 230 * c4 + 108 * c5) * cQ +
        (-(956 + 73 * nu) * s1 + 448 * s2 + 137 * s3 + (-997 + 108 * nu) * c1 + 480 * c2 + 148 * c3) * s2Q +
        ((-956 + 99 * nu) * s1 + 490 * s2 + 158 * s3 + 179 + (1024 + 75 * nu) * c1 - 437 * c2 - 132 * c3) * c2Q;

    B = (0.007192 - 0.003147 * nu) * sV + (-0.020428 - 0.000675 * nu + 0.000197 * nu2) * cV +
        ((0.007269 + 0.000672 * nu) * s1 - 0.004344 + 0.034036 * c1 + 0.005614 * c2 + 0.002964 * c3) * sQ +
        (0.037761 * s1 + 0.006158 * s2 - 0.006603 * c1) * cQ +
        (-0.005356 * s1 + 0.002722 * s2 + 0.004483 * c1 - 0.002642 * c2) * s2Q +
        (0.004403 * s1 - 0.002536 * s2 + 0.005547 * c1 - 0.002689 * c2) * c2Q;

    D = -0.000263 * cV + 0.000205 * c1 + 0.000693 * c2 + 0.000312 * c3 + 0.000147 * c4 +
        (0.000299 * s1 + 0.000181 * c2) * sQ + (0.000204 * s2 + 0.000111 * s3 - 0.000337 * c1 - 0.000111 * c2) * cQ;
}

// Sines and cosines of the multiples of V, W, zeta, psi and Q that Saturn's tables use.
void fillSaturnFactors(OuterArgs& g) {
    double* f = g.satF;
    const double V = 5 * g.Q - 2 * g.P, W = 2 * g.P - 6 * g.Q + 3 * g.S;
    f[ONE] = 1.0;
    f[SIN_V] = std::sin(V), f[COS_V] = std::cos(V);
    f[SIN_2V] = std::sin(2 * V), f[COS_2V] = std::cos(2 * V);
    f[SIN_W] = std::sin(W), f[COS_W] = std::cos(W);
    const SaturnFactor zetaSin[5] = {SIN_ZETA, SIN_2ZETA, SIN_3ZETA, SIN_4ZETA, SIN_5ZETA};
    for (int k = 0; k < 5; ++k) {
        f[zetaSin[k]] = std::sin((k + 1) * g.zeta);
        f[zetaSin[k] + 1] = std::cos((k + 1) * g.zeta);
    }
    f[SIN_2PSI] = std::sin(2 * g.psi), f[COS_2PSI] = std::cos(2 * g.psi);
    f[SIN_3PSI] = std::sin(3 * g.psi), f[COS_3PSI] = std::cos(3 * g.psi);
    const SaturnFactor qSin[4] = {SIN_Q, SIN_2Q, SIN_3Q, SIN_4Q};
    for (int k = 0; k < 4; ++k) {
        f[qSin[k]] = std::sin((k + 1) * g.Q);
        f[qSin[k] + 1] = std::cos((k + 1) * g.Q);
    }
}

// Pluto's heliocentric place, mean ecliptic and equinox of B1950.0.
void plutoHelio(double T, double& lon, double& lat, double& r) {
    const double d2r = ANGLECONST.DegToRad;
    const double J = FMOD360(238.74 + 3034.9057 * T) * d2r;
    const double S = FMOD360(267.26 + 1222.1138 * T) * d2r;
    const double P = FMOD360(93.48 + 144.96 * T) * d2r;
    lon = 93.297471 + 144.96 * T;
    lat = -3.909434;
    r = 40.724725;
    for (const PlutoTerm& q : PLUTO_TERMS) {
        const double arg = q.j * J + q.s * S + q.p * P;
        const double sa = std::sin(arg), ca = std::cos(arg);
        lon += q.lonSin * sa + q.lonCos * ca;
        lat += q.latSin * sa + q.latCos * ca;
        r += q.rSin * sa + q.rCos * ca;
    }
}

// Carries an ecliptic place of the mean ecliptic and equinox of date (dynamical time t, days since
// J1900) to the mean ecliptic and equinox of B1950.0, with the IAU 1976 precession angles of the
// ecliptic (Lieske 1977, as given in Meeus, Astronomical Algorithms, 1991, the chapter on precession).
// In/out: lon, lat in degrees.
void eclipticToB1950(double t, double& lon, double& lat) {
    const double d2r = ANGLECONST.DegToRad, as = d2r / 3600.0;
    const double jd = t + EPOCHS.J1900;
    const double T = (jd - EPOCHS.J2000) / 36525.0, T2 = T * T;
    const double s = (EPOCHS.B1950 - jd) / 36525.0, s2 = s * s, s3 = s2 * s;
    // eta: angle between the two ecliptics; node: longitude of its axis; p: precession in longitude.
    const double eta = ((47.0029 - 0.06603 * T + 0.000598 * T2) * s + (-0.03302 + 0.000598 * T) * s2 + 0.000060 * s3) *
                       as;
    const double node = 174.876384 * d2r +
                        (3289.4789 * T + 0.60622 * T2 - (869.8089 + 0.50491 * T) * s + 0.03536 * s2) * as;
    const double p = ((5029.0966 + 2.22226 * T - 0.000042 * T2) * s + (1.11113 - 0.000042 * T) * s2 - 0.000006 * s3) *
                     as;
    const double l = lon * d2r, b = lat * d2r;
    const double a = std::cos(eta) * std::cos(b) * std::sin(node - l) - std::sin(eta) * std::sin(b);
    const double bb = std::cos(b) * std::cos(node - l);
    const double c = std::cos(eta) * std::sin(b) + std::sin(eta) * std::cos(b) * std::sin(node - l);
    lon = (p + node - std::atan2(a, bb)) / d2r;
    lat = std::asin(c) / d2r;
}

// Mean anomalies of the Earth and of the planets that perturb the inner ones (degrees), T in Julian
// centuries from J1900.
struct InnerAnomalies {
    double M, M1, M2, M4, M5;  // the Earth, Mercury, Venus, Mars, Jupiter
};

InnerAnomalies inner_anomalies(double T, double T2, double T3) {
    InnerAnomalies m;
    m.M = 358.47583 + std::fmod(35999.04975 * T, 360.0) - 0.00015 * T2 - 0.0000033 * T3;
    m.M1 = 102.27938 + std::fmod(149472.51529 * T, 360.0) + 0.000007 * T2;
    m.M2 = 212.60322 + std::fmod(58517.80387 * T, 360.0) + 0.001286 * T2;
    m.M4 = 319.51913 + std::fmod(19139.85475 * T, 360.0) + 0.000181 * T2;
    m.M5 = 225.32833 + 3034.69202 * T - 0.000722 * T2;
    return m;
}

// The arguments of the outer planets at T (Julian centuries from J1900) that the perturbations of the
// planet of code need; all zero for the inner planets.
OuterArgs outer_args(int16_t code, double T) {
    OuterArgs g;
    if (code < JUPITER) return g;
    const double d2r = ANGLECONST.DegToRad;
    g.nu = T / 5 + 0.1;
    g.P = FMOD360(237.47555 + 3034.9061 * T) * d2r;
    g.Q = FMOD360(265.91650 + 1222.11390 * T) * d2r;
    g.S = FMOD360(243.51721 + 428.46770 * T) * d2r;
    g.psi = g.S - g.Q;
    g.zeta = g.Q - g.P;
    g.sinQ = std::sin(g.Q), g.cosQ = std::cos(g.Q);
    g.sin2Q = std::sin(2 * g.Q), g.cos2Q = std::cos(2 * g.Q);
    if (code >= URANUS) g.G = FMOD360(83.76922 + 218.4901 * T) * d2r;
    return g;
}

// The perturbations of the elements of an outer planet (Jupiter to Neptune): A (mean longitude,
// degrees), B (perihelion, degrees), C (eccentricity, 1e-7), D (semi-major axis, AU). Fills Saturn's
// factors in g, which its periodic correction of the latitude uses again.
void outer_perturbations(int16_t code, OuterArgs& g, double& A, double& B, double& C, double& D) {
    const double nu = g.nu;
    if (code == JUPITER) {
        jupiterSums(g, A, B, C, D);
    } else if (code == SATURN) {
        fillSaturnFactors(g);
        A = sumSaturn(SATURN_A, g.satF, nu);
        B = sumSaturn(SATURN_B, g.satF, nu);
        C = sumSaturn(SATURN_C, g.satF, nu);
        D = sumSaturn(SATURN_D, g.satF, nu) * 1e-6;
    } else {
        const double H = 2 * g.G - g.S, W = 2 * g.P - 6 * g.Q + 3 * g.S;
        const double sH = std::sin(H), cH = std::cos(H), s2H = std::sin(2 * H), c2H = std::cos(2 * H);
        if (code == URANUS) {
            A = (0.864319 - 0.001583 * nu) * sH + (0.082222 - 0.006833 * nu) * cH + 0.036017 * s2H - 0.003019 * c2H +
                0.008122 * std::sin(W);
            B = 0.120303 * sH + (0.019472 - 0.000947 * nu) * cH + 0.006197 * s2H;
            C = (-3349 + 163 * nu) * sH + 20891 * cH + 1311 * c2H;
            D = -0.003825 * cH;
        } else {
            A = (-0.589833 + 0.001089 * nu) * sH + (-0.056094 + 0.004658 * nu) * cH - 0.024286 * s2H;
            B = 0.024039 * sH - 0.025303 * cH + 0.006206 * s2H - 0.005992 * c2H;
            C = 4389 * sH + 4262 * cH + 1129 * s2H + 1089 * c2H;
            D = -0.000817 * sH + 0.008189 * cH + 0.000781 * c2H;
        }
    }
}

// The periodic corrections of the heliocentric place of the planet of code, added to lon, lat
// (degrees) and r (AU).
void periodic_corrections(int16_t code, const InnerAnomalies& m, const OuterArgs& g, double& lon, double& lat,
                          double& r) {
    const double M = m.M, M1 = m.M1, M2 = m.M2, M4 = m.M4, M5 = m.M5;
    switch (code) {
        case MERCURY:
            lon += 0.00204 * cosd(5 * M2 - 2 * M1 + 12.220) + 0.00103 * cosd(2 * M2 - M1 - 160.692) +
                   0.00091 * cosd(2 * M5 - M1 - 37.003) + 0.00078 * cosd(5 * M2 - 3 * M1 + 10.137);
            r += 0.000007525 * cosd(2 * M5 - M1 + 53.013) + 0.000006802 * cosd(5 * M2 - 3 * M1 - 259.918) +
                 0.000005457 * cosd(2 * M2 - 2 * M1 - 71.188) + 0.000003569 * cosd(5 * M2 - M1 - 77.750);
            break;
        case VENUS:
            lon += 0.00313 * cosd(2 * M - 2 * M2 - 148.225) + 0.00198 * cosd(3 * M - 3 * M2 + 2.565) +
                   0.00136 * cosd(M - M2 - 119.107) + 0.00096 * cosd(3 * M - 2 * M2 - 135.912) +
                   0.00082 * cosd(M5 - M2 - 208.087);
            r += 0.000022501 * cosd(2 * M - 2 * M2 - 58.208) + 0.000019045 * cosd(3 * M - 3 * M2 + 92.577) +
                 0.000006887 * cosd(M5 - M2 - 118.090) + 0.000005172 * cosd(M - M2 - 29.110) +
                 0.00000362 * cosd(5 * M - 4 * M2 - 104.208) + 0.000003283 * cosd(4 * M - 4 * M2 + 63.513) +
                 0.000003074 * cosd(2 * M5 - 2 * M2 - 55.167);
            break;
        case MARS:
            lon += 0.00705 * cosd(M5 - M4 - 48.958) + 0.00607 * cosd(2 * M5 - M4 - 188.350) +
                   0.00445 * cosd(2 * M5 - 2 * M4 - 191.897) + 0.00388 * cosd(M - 2 * M4 + 20.495) +
                   0.00238 * cosd(M - M4 + 35.097) + 0.00204 * cosd(2 * M - 3 * M4 + 158.638) +
                   0.00177 * cosd(3 * M4 - M2 - 57.602) + 0.00136 * cosd(2 * M - 4 * M4 + 154.093) +
                   0.00104 * cosd(M5 + 17.618);
            r += 0.000053227 * cosd(M5 - M4 + 41.1306) + 0.000050989 * cosd(2 * M5 - 2 * M4 - 101.9847) +
                 0.000038278 * cosd(2 * M5 - M4 - 98.3292) + 0.000015996 * cosd(M - M4 - 55.555) +
                 0.000014764 * cosd(2 * M - 3 * M4 + 68.622) + 0.000008966 * cosd(M5 - 2 * M4 + 43.615) +
                 0.000007914 * cosd(3 * M5 - 2 * M4 - 139.737) + 0.000007004 * cosd(2 * M5 - 3 * M4 - 102.888) +
                 0.00000662 * cosd(M - 2 * M4 + 113.202) + 0.00000493 * cosd(3 * M5 - 3 * M4 - 76.243) +
                 0.000004693 * cosd(3 * M - 5 * M4 + 190.603) + 0.000004571 * cosd(2 * M - 4 * M4 + 244.702) +
                 0.000004409 * cosd(3 * M5 - M4 - 115.828);
            break;
        case SATURN: lat += sumSaturn(SATURN_LAT, g.satF, g.nu); break;
        case URANUS: {
            const double nu = g.nu, nu2 = nu * nu;
            const double S = g.S, psi = g.psi, G = g.G;
            const double zetaP = S - g.P, theta = G - S;
            const double sS = std::sin(S), cS = std::cos(S), sPsi = std::sin(psi), cPsi = std::cos(psi);
            lon += (0.010122 - 0.000988 * nu) * std::sin(S + psi) +
                   (-0.038581 + 0.002031 * nu - 0.001910 * nu2) * std::cos(S + psi) +
                   (0.034964 - 0.001038 * nu + 0.000868 * nu2) * std::cos(2 * S + psi) +
                   0.005594 * std::sin(S + 3 * theta) - 0.014808 * std::sin(zetaP) - 0.005794 * sPsi + 0.002347 * cPsi +
                   0.009872 * std::sin(theta) + 0.008803 * std::sin(2 * theta) - 0.004308 * std::sin(3 * theta);
            lat += (0.000458 * sPsi - 0.000642 * cPsi - 0.000517 * std::cos(4 * theta)) * sS -
                   (0.000347 * sPsi + 0.000853 * cPsi + 0.000517 * std::sin(4 * psi)) * cS + 0.000403 * std::sin(2 * G);
            r += 1e-6 * (-25948 + 4985 * std::cos(zetaP) - 1230 * cS + 3354 * cPsi + 904 * std::cos(2 * theta) +
                         894 * (std::cos(theta) - std::cos(3 * theta)) +
                         (5795 * cS - 1165 * sS + 1388 * std::cos(2 * S)) * sPsi +
                         (1351 * cS + 5702 * sS + 1388 * std::sin(2 * S)) * cPsi);
            break;
        }
        case NEPTUNE: {
            const double G = g.G;
            const double theta = G - g.S, eps = G - g.P, delta = G - g.Q;
            const double sG = std::sin(G), cG = std::cos(G);
            const double s2t = std::sin(2 * theta), c2t = std::cos(2 * theta);
            lon += -0.009556 * std::sin(eps) - 0.005178 * std::sin(delta) + (0.002572 - 0.002833 * cG) * s2t -
                   0.002972 * c2t * sG;
            lat += 0.000336 * c2t * sG + 0.000364 * s2t * cG;
            r += 1e-6 * (-40596 + 4992 * std::cos(eps) + 2774 * std::cos(delta) + 2044 * std::cos(theta) +
                         1051 * std::cos(2 * theta));
            break;
        }
        default: break;
    }
}

}  // namespace

void find_helio(int16_t code, double t, double& lon, double& lat, double& r) {
    if (!validCode(code)) {
        lon = lat = r = 0.0;
        return;
    }
    const double T = t / 36525.0, T2 = T * T, T3 = T2 * T;
    if (code == PLUTO) {
        plutoHelio(T, lon, lat, r);
        return;
    }
    const double d2r = ANGLECONST.DegToRad, r2d = ANGLECONST.RadToDeg;
    const InnerAnomalies m = inner_anomalies(T, T2, T3);
    OuterArgs g = outer_args(code, T);

    const ElementRow& el = ELEMENTS[ELEMENT_ROW[code] - 1];
    double L = FMOD360(el.L[0] + std::fmod(el.L[1] * T, 360.0) + el.L[2] * T2 + el.L[3] * T3);
    double a = el.a;
    double e = poly(el.e, T, T2, T3);
    const double incl = poly(el.i, T, T2, T3);
    const double w = FMOD360(poly(el.w, T, T2, T3));
    const double node = FMOD360(poly(el.node, T, T2, T3));
    double Mp = FMOD360(L - w - node);

    if (code == VENUS) {
        const double d = 0.00077 * sind(237.24 + 150.27 * T);
        L += d, Mp += d;
    } else if (code == MARS) {
        const double arg = 3 * m.M5 - 8 * m.M4 + 4 * m.M;
        const double d = -0.01133 * sind(arg) - 0.00933 * cosd(arg);
        L += d, Mp += d;
    } else if (code >= JUPITER) {
        double A = 0, B = 0, C = 0, D = 0;
        outer_perturbations(code, g, A, B, C, D);
        L += A;
        Mp += A - B / e;  // the perihelion term divided by the unperturbed eccentricity
        e += C * 1e-7;
        a += D;
    }

    double E;
    KEPLER(Mp, e, E);
    if (E > 180) E -= 360;
    double v = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2 * d2r)) * r2d;
    if ((v < 0) != (E < 0)) v += 180;
    if (v < 0) v += 360;
    r = a * (1 - e * cosd(E));

    const double u = (L + v - Mp - node) * d2r;
    const double si = std::sin(incl * d2r), ci = std::cos(incl * d2r);
    lon = std::atan2(ci * std::sin(u), std::cos(u)) * r2d + node;
    lat = std::asin(std::sin(u) * si) * r2d;
    periodic_corrections(code, m, g, lon, lat, r);
}

void FINDPLANET(int16_t code, double& lon, double& lat, double& dist) {
    if (!validCode(code)) {
        lon = lat = dist = 0.0;
        return;
    }
    const double d2r = ANGLECONST.DegToRad, r2d = ANGLECONST.RadToDeg;
    double sunLong = SUNPOS.SunLong, sunLat = 0.0;
    const double sunDist = SUNPOS.SunDist;
    double t = DYNTIME.DynDays;
    // Pluto's series is referred to B1950.0: the Earth must be in that frame too, or the change of
    // equinox since 1950 (50 arcseconds a year) would shift the Earth and so Pluto's geocentric place.
    if (code == PLUTO) eclipticToB1950(t, sunLong, sunLat);
    const double sunX = sunDist * std::cos(sunLat * d2r), sunZ = sunDist * std::sin(sunLat * d2r);
    double x = 0, y = 0, z = 0;
    for (int pass = 0; pass < 2; ++pass) {
        double lh, bh, r;
        find_helio(code, t, lh, bh, r);
        const double cb = std::cos(bh * d2r);
        x = r * cb * std::cos((lh - sunLong) * d2r) + sunX;
        y = r * cb * std::sin((lh - sunLong) * d2r);
        z = r * std::sin(bh * d2r) + sunZ;
        dist = std::sqrt(x * x + y * y + z * z);
        t -= LIGHT_DAYS_PER_AU * dist;  // the planet once more, at the light-time corrected instant
    }
    lon = std::atan2(y, x) * r2d + sunLong;
    lat = std::asin(z / dist) * r2d;
}
