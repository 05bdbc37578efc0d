#include "config/saveconfig.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "config/cfgpath.h"
#include "config/configkeys.h"
#include "state/charset.h"

#include "state/astro.h"
#include "state/config.h"
#include "state/driver.h"
#include "state/graphics.h"
#include "state/land.h"
#include "state/menu.h"
#include "state/numfmt.h"
#include "state/sgp.h"
#include "state/sky.h"
#include "state/tracks.h"
#include "state/update.h"

namespace {

// Fw.d, widened to the shortest field that holds the value when it does not fit w: the reader takes
// free-format numbers, so a wider field reads back where asterisks would not. A value too large for a
// short fixed field (which the reader's 120-character lines would cut) is written with an exponent and
// the 17 digits that give back the same double, as is one too small for the field's decimals, which the
// field would write as zero.
std::string fw(double value, int w, int d) {
    const auto exponent = [value] {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.16E", value);
        return std::string(buf);
    };
    if (value != 0.0 && std::fabs(value) < 0.5 * std::pow(10.0, -d)) return exponent();
    if (fits_f(value, w, d)) return format_f(value, w, d);
    constexpr int kWidest = 40;
    if (fits_f(value, kWidest, d)) {
        std::string wide = format_f(value, kWidest, d);
        return wide.substr(wide.find_first_not_of(' '));
    }
    return exponent();
}

// Iw, widened likewise.
std::string iw(long long value, int w) {
    if (fits_i(value, w)) return format_i(value, w);
    return std::to_string(value);
}

// A key written by its field's type in the format of its row.
struct WriteByField {
    std::ostream& out;
    const ConfigKey& row;
    void key() const { out << row.name << '='; }
    void operator()(std::monostate) const {}
    void operator()(const FixedTextRef& f) const { key(), out << f.trimmed() << '\n'; }
    void operator()(const double* f) const { key(), out << fw(*f, row.w, row.d) << '\n'; }
    void operator()(const float* f) const { key(), out << fw(*f, row.w, row.d) << '\n'; }
    void operator()(const int16_t* f) const { key(), out << iw(*f, row.w) << '\n'; }
    void operator()(const bool* f) const { LOGICBINARY(out, row.name, *f); }
    void operator()(const ProjectionKind*) const {}
    void operator()(const PlotModeKind*) const {}
};

// The keys whose value is written by code of their own.
void write_own(std::ostream& out, Key k) {
    auto text = [&](const char* key, std::string_view value) { out << key << '=' << value << '\n'; };
    switch (k) {
        case Key::Zone:
            if (!SETTINGS.ZoneName.blank()) {
                text("Zone", SETTINGS.ZoneName.trimmed());
                break;
            }
            // A whole zone keeps the integer form, so files without quarter-hour zones stay as they were.
            if (SETTINGS.Zone == std::floor(SETTINGS.Zone)) text("Zone", iw(static_cast<long long>(SETTINGS.Zone), 3));
            else text("Zone", fw(SETTINGS.Zone, 5, 2));
            break;
        case Key::MapDate: {
            const DateMDY& d = TRACKTIME.MapDate;
            text("MapDate", iw(d.Month, 2) + "/" + iw(d.Day, 2) + "/" + iw(d.Year, 5));
            break;
        }
        case Key::MapTime: {
            const TimeHMS& t = TRACKTIME.MapTime;
            text("MapTime", iw(t.Hours, 2) + ":" + iw(t.Minutes, 2) + ":" + iw(t.Seconds, 2));
            break;
        }
        case Key::PlotMode: {
            const PlotModeKind mode = SETTINGS.PlotMode;
            text("PlotMode", mode == PlotModeKind::Satellites ? "Satellite"
                             : mode == PlotModeKind::Rocket   ? "Rocket"
                                                              : "Star");
            break;
        }
        case Key::Model: text("Model", TRACKTIME.Model.view()); break;
        case Key::ReportOrder: text("ReportOrder", SATLIST.ReportBySatellite ? "Satellite" : "Time"); break;
        case Key::Projection:
            switch (MAPATTRIB.Projection) {
                case ProjectionKind::Rectangular: text("Projection", "Rectangular"); break;
                case ProjectionKind::Stereographic: text("Projection", "Stereographic"); break;
                case ProjectionKind::Polar: text("Projection", "Polar"); break;
            }
            break;
        case Key::SunAtSite:
            if (LIGHTING.SunAtSite)
                text("SunAtSite", LIGHTING.DayOK ? "On" : LIGHTING.PMOnly ? "PM" : LIGHTING.AMOnly ? "AM" : "Off");
            break;
        case Key::TrackType: text("TrackType", SATTIMES.TrackType ? "Equatorial" : "Horizon"); break;
        case Key::SunCode:
            if (LIGHTING.SunCode) LOGICBINARY(out, "SunCode", LIGHTING.SunlitOK);
            break;
        case Key::MoonCode:
            if (LIGHTING.MoonCode) LOGICBINARY(out, "MoonCode", LIGHTING.MoonlitOK);
            break;
        case Key::SatName: {
            // The windows of slot 0, of every named slot (with its name and number) and of slot 11.
            auto window = [&](int16_t k) {
                std::string index = "(" + format_i(k, 2) + ")=";
                out << "SatJD" << index << fw(SATTIMES.SatJD[k], 14, 6) << '\n';
                out << "SatDur" << index << fw(SATTIMES.SatDur[k] * 60.0, 11, 5) << '\n';
            };
            window(0);
            for (int16_t k = 1; k <= 10; ++k) {
                if (SATLIST.SatName[k].blank()) continue;
                std::string index = "(" + format_i(k, 2) + ")=";
                out << "SatName" << index << SATLIST.SatName[k].trimmed() << '\n';
                // A slot whose catalogue number is not known yet writes no number: a blank one would not read back.
                if (!SATLIST.NORAD[k].blank()) out << "NORAD" << index << SATLIST.NORAD[k].trimmed() << '\n';
                window(k);
            }
            window(11);
            break;
        }
        case Key::ElementURL:
            for (std::size_t k = 0; k < UPDATE.ElementURL.size(); ++k)
                if (!trim_blanks(UPDATE.ElementURL[k]).empty())
                    out << "ElementURL(" << k << ")=" << trim_blanks(UPDATE.ElementURL[k]) << '\n';
            break;
        default: break;  // NORAD, SatJD and SatDur go with SatName
    }
}

void write_settings(std::ostream& out) {
    for (const ConfigKey& row : config_keys()) {
        if (row.omit_default && at_default(row)) continue;
        if (row.handling == KeyHandling::Own) write_own(out, row.key);
        else std::visit(WriteByField{out, row}, row.field);
    }
}

}  // namespace

void LOGICBINARY(std::ostream& out, std::string_view name, bool flag) {
    out << name << '=' << (flag ? "On" : "Off") << '\n';
}

bool SAVECONFIG(platform::SaveResult* outcome, std::string* why) {
    std::ostringstream text;
    write_settings(text);
    MAKECFGFOLDER();  // the user's configuration folder is made on its first save
    const platform::SaveResult r = platform::save_text_file(CFGFILEPATH(), pc_to_utf8(text.str()), why);
    if (outcome) *outcome = r;
    return r == platform::SaveResult::Saved;
}
