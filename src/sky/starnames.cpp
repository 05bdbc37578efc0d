// Star-name labels.
#include "sky/starnames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "astro/altaz.h"
#include "graphics/declutter.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "sky/listread.h"
#include "sky/place.h"
#include "sky/stars.h"
#include "state/fixedtext.h"
#include "state/numfmt.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

// Two letters per Greek letter, alpha to psi; omega is "ome".
constexpr std::string_view kGreekPairs = "albegadeepzeetthiokalamunuxiompirhsitaupphchps";
// Name prefixes of the nine Pleiades the cluster label stands for.
constexpr std::string_view kPleiadesPrefixes = "PleCelSteAlcAtlEleMaiMerTay";
constexpr double kPleiadesRA = 3.774672;   // hours, file equinox
constexpr double kPleiadesDec = 24.20786;  // degrees
constexpr double kPleiadesRadius = 2.0;    // degrees

bool wide_map() {
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: return MAPATTRIB.RFOV > 0.833;
        case ProjectionKind::Stereographic: return ALTAZVIEW.SFOV > 10.0;
        case ProjectionKind::Polar: return MAPATTRIB.PFOV > 10.0;
    }
    return false;
}

// Writes one label under the object placed in point 1 of POINTBUF. d: screen offset (page units),
// r: plot-file offset (plot units). A Greek letter is the label's first character (code 128 + k).
void write_label(const std::string& label, float d, int32_t r, float mag) {
    const int32_t ix = POINTBUF.PtX[1];
    const int32_t iy = POINTBUF.PtY[1];
    float w = 0.0f;
    LABELSIZE(w, label);
    LabelRequest q;
    q.cls = LabelClass::Sky;
    q.mag = mag;
    q.objX = XCRT(ix);
    q.objY = YCRT(iy);
    q.objR = std::max(static_cast<double>(std::abs(d)), 0.001 * std::abs(r));
    q.screen.push_back({screen_colour(), 0.1063f, XCRT(ix) - 0.0532f * w, YCRT(iy) + d - 0.14f, label});
    if (plot_file_open()) {
        PlotLabel l = label_here(label, LabelRole::Name);
        l.x = ix - 10;
        l.y = iy + r + 80;
        l.move = true;
        l.align = LabelAlign::Centre;
        q.plot = true;
        q.plotLabels.push_back(l);
    }
    put_label(q);
}

// The cluster label of the Pleiades, for an object already placed in point 1.
void write_cluster_label(std::string_view label, float scale) {
    const int32_t r = static_cast<int32_t>(nint(200.0 * scale));
    if (!ONGRAPH(POINTBUF.PtX[1], POINTBUF.PtY[1] + r)) return;
    write_label(std::string(label), -0.2f * scale, r, 1.6f);  // the cluster's magnitude
}

}  // namespace

void greek_label(std::string_view designation, std::string& label, int16_t& k) {
    const FixedText<8> des(designation);
    const std::string_view d = des.view();
    k = 0;
    if (d.substr(0, 3) == "ome") {
        k = 24;
    } else {
        for (size_t p = 0; p + 1 < kGreekPairs.size(); p += 2) {
            if (d.substr(0, 2) == kGreekPairs.substr(p, 2)) {
                k = static_cast<int16_t>(p / 2 + 1);
                break;
            }
        }
    }
    if (k == 0) {
        label = std::string(d);
        return;
    }
    size_t i = 2;
    while (i < d.size() && d[i] != ' ' && !(d[i] >= '1' && d[i] <= '9')) ++i;
    label = std::string(1, static_cast<char>(128 + k)) + std::string(d.substr(i));
    if (label.size() > 8) label.resize(8);
}

bool pleiades_member(std::string_view name, double ra, double dec) {
    if (name.size() < 3) return false;
    const std::string_view prefix = name.substr(0, 3);
    bool listed = false;
    for (size_t p = 0; p + 3 <= kPleiadesPrefixes.size(); p += 3) {
        if (kPleiadesPrefixes.substr(p, 3) == prefix) listed = true;
    }
    return listed && ANGULARSEP(ra, dec, kPleiadesRA, kPleiadesDec) <= kPleiadesRadius;
}

void LABELSTARS(float scale) {
    std::ifstream in;
    double jd0 = 0.0;
    if (!open_sky_text("STARNAME.TXT", in, jd0)) return;

    const bool greek = LABELOPTS.Greek;
    const bool cluster = wide_map() && LABELOPTS.LabelMag >= 3.0f && !greek;
    if (cluster && place_object(kPleiadesRA, kPleiadesDec, jd0)) write_cluster_label("Pleiades", scale);

    std::string line, id, name, label;
    double ra = 0.0, dec = 0.0, mag = 0.0;
    while (std::getline(in, line)) {
        if (!read_object_record(line, id, name, ra, dec, mag)) continue;
        const float m = static_cast<float>(mag);
        if (m > LABELOPTS.LabelMag) continue;
        int16_t k = 0;
        if (!greek) {
            const FixedText<17> n(name);
            if (n.blank()) continue;
            if (cluster && pleiades_member(n.trimmed(), ra, dec)) continue;
            label = n.str();
        } else {
            greek_label(id, label, k);
        }
        if (!place_object(ra, dec, jd0)) continue;
        if (FixedText<17>(label) == "Pleiades") {
            write_cluster_label(label, scale);
            continue;
        }
        const int32_t r = plot_star_radius(m, scale);
        const float d = STARSTYLE.StarSize[star_class(m)] * scale;
        write_label(label, d, r, m);
    }
}
