#include "config/configkeys.h"

#include <array>
#include <vector>

#include "state/astro.h"
#include "state/config.h"
#include "state/graphics.h"
#include "state/land.h"
#include "state/menu.h"
#include "state/sgp.h"
#include "state/version.h"
#include "state/sky.h"
#include "state/tracks.h"
#include "state/update.h"

namespace {

// Longest track, tick and tag step the reader takes, seconds: a quarter of a day.
constexpr int16_t kMaxResolution = 86400 / 4;
const double kJ2000 = EpochsRec{}.J2000;

ConfigKey text(Key k, const char* name, FixedTextRef f, const char* dflt) {
    return {k, name, f, 0.0, dflt};
}
template <typename T>
ConfigKey real(Key k, const char* name, T* f, double dflt, int w, int d) {
    return {k, name, f, dflt, "", w, d};
}
ConfigKey integer(Key k, const char* name, int16_t* f, int16_t dflt, int w, int16_t lo, int16_t hi) {
    return {k, name, f, static_cast<double>(dflt), "", w, 0, lo, hi};
}
ConfigKey flag(Key k, const char* name, bool* f, bool dflt) { return {k, name, f, dflt ? 1.0 : 0.0}; }
ConfigKey own(Key k, const char* name, ConfigField f = {}, double dflt = 0.0, const char* tdflt = "") {
    return {k, name, f, dflt, tdflt, 0, 0, 0, 0, KeyHandling::Own};
}

ConfigKey omitted_at_default(ConfigKey row) {
    row.omit_default = true;
    return row;
}

const std::vector<ConfigKey>& table() {
    static const std::vector<ConfigKey> rows = {
        text(Key::Script, "Script", KEYSCRIPT.Script, ""),
        text(Key::StarFile, "StarFile", SETTINGS.StarFile, "MAG6.DAT"),
        text(Key::CatEpoch, "CatEpoch", SETTINGS.CatEpoch, "J2000"),
        text(Key::EphemFile, "EphemFile", SETTINGS.EphemFile, "TLE212.TXT"),
        text(Key::CityFile, "CityFile", SETTINGS.CityFile, "SITELIST.CTY"),
        text(Key::SiteName, "SiteName", SETTINGS.SiteName, ""),
        text(Key::HPGLFile, "HPGLFile", PLOTFILE.HPGLFile, "VSP48.PLT"),
        text(Key::LandFiles, "LandFiles", LANDOPTS.LandFiles, ""),
        text(Key::Report, "Report", SATLIST.Report, "VSP48.REP"),
        omitted_at_default(text(Key::MagFile, "MagFile", SATLIST.MagFile, "")),  // blank: no magnitudes
        // Time (by rise time, not written) or Satellite (the text report by set, in file order).
        omitted_at_default(own(Key::ReportOrder, "ReportOrder", &SATLIST.ReportBySatellite, 0.0)),
        text(Key::MapTitle, "MapTitle", MAPATTRIB.MapTitle, kVersionText),

        real(Key::CatJD, "CatJD", &SETTINGS.CatJD, kJ2000, 14, 6),
        real(Key::Lat, "Lat", &SETTINGS.Lat, 100.0, 10, 6),  // out of range: the default site is taken
        real(Key::Long, "Long", &SETTINGS.Long, 0.0, 11, 6),
        real(Key::Alt, "Alt", &SETTINGS.Alt, 0.0, 12, 0),
        own(Key::Zone, "Zone", &SETTINGS.Zone, 0.0),
        real(Key::DelRA, "DelRA", &MAPATTRIB.DelRA, 10.0, 11, 7),
        real(Key::DelDec, "DelDec", &MAPATTRIB.DelDec, 10.0, 11, 7),
        real(Key::MinMag, "MinMag", &STARSTYLE.MinMag, -1.0, 5, 2),
        real(Key::MaxMag, "MaxMag", &STARSTYLE.MaxMag, 6.5, 5, 2),
        integer(Key::MinIdx, "MinIdx", &SATRANGE.MinIdx, 1, 2, 1, 10),
        integer(Key::MaxIdx, "MaxIdx", &SATRANGE.MaxIdx, 1, 2, 1, 10),
        own(Key::MapDate, "MapDate"),
        own(Key::MapTime, "MapTime"),
        integer(Key::TrackRes, "TrackRes", &TRACKTIME.TrackRes, 10, 4, 1, kMaxResolution),
        integer(Key::TickRes, "TickRes", &TRACKTIME.TickRes, 10, 4, 0, kMaxResolution),
        integer(Key::TagRes, "TagRes", &TRACKTIME.TagRes, 30, 4, 0, kMaxResolution),
        real(Key::RA, "RA", &MAPATTRIB.RA, 5.5, 11, 7),
        real(Key::Dec, "Dec", &MAPATTRIB.Dec, 0.0, 11, 7),
        real(Key::Azim, "Azim", &ALTAZVIEW.Azim, 180.0, 11, 7),
        real(Key::Elev, "Elev", &ALTAZVIEW.Elev, 45.0, 11, 7),
        real(Key::RFOV, "RFOV", &MAPATTRIB.RFOV, 4.4, 11, 7),
        real(Key::PFOV, "PFOV", &MAPATTRIB.PFOV, 60.0, 11, 7),
        real(Key::SFOV, "SFOV", &ALTAZVIEW.SFOV, 90.0, 11, 7),
        real(Key::EpochJD, "EpochJD", &MAPATTRIB.EpochJD, kJ2000, 14, 6),
        real(Key::EquinoxJD, "EquinoxJD", &MAPATTRIB.EquinoxJD, kJ2000, 14, 6),
        real(Key::MaxAlt, "MaxAlt", &SATLIST.MaxAlt, 5000.0, 8, 1),
        real(Key::MaxRange, "MaxRange", &SATLIST.MaxRange, 10000.0, 8, 1),
        real(Key::SearchDur, "SearchDur", &SATTIMES.SearchDur, 5.0, 6, 3),
        real(Key::MinElev, "MinElev", &SATTIMES.MinElev, 10.0, 5, 2),
        omitted_at_default(integer(Key::Threads, "Threads", &SATTIMES.Threads, 0, 3, 0, 1024)),  // 0: one per core
        // The visible preset and its twilight altitude, written only when set.
        omitted_at_default(real(Key::Twilight, "Twilight", &LIGHTING.Twilight, -6.0, 6, 2)),
        real(Key::LabelMag, "LabelMag", &LABELOPTS.LabelMag, 4.0, 5, 2),
        real(Key::DeepMag, "DeepMag", &LABELOPTS.DeepMag, 10.0, 5, 2),

        own(Key::PlotMode, "PlotMode", &SETTINGS.PlotMode, 0.0),
        own(Key::Model, "Model", TRACKTIME.Model, 0.0, "SGP4"),
        own(Key::Projection, "Projection", &MAPATTRIB.Projection, static_cast<double>(ProjectionKind::Stereographic)),
        own(Key::SunAtSite, "SunAtSite"),
        own(Key::TrackType, "TrackType", &SATTIMES.TrackType, 1.0),
        own(Key::SunCode, "SunCode"),
        own(Key::MoonCode, "MoonCode"),

        flag(Key::LocalStart, "LocalStart", &SETTINGS.LocalStart, true),
        flag(Key::LocalTag, "LocalTag", &SETTINGS.LocalTag, true),
        flag(Key::LabelStar, "LabelStar", &MAPFLAGS.LabelStars, false),
        flag(Key::LabelPlanet, "LabelPlanet", &MAPFLAGS.LabelPlanet, false),
        flag(Key::Occult, "Occult", &LANDOPTS.Occult, true),
        flag(Key::AllSats, "AllSats", &SATLIST.AllSats, false),
        flag(Key::DrawLand, "DrawLand", &LANDOPTS.DrawLand, false),
        flag(Key::ProperMotion, "ProperMotion", &REDUCTIONS.ProperMotion, true),
        flag(Key::Precess, "Precess", &REDUCTIONS.Precess, true),
        flag(Key::Nut, "Nut", &REDUCTIONS.Nut, false),
        flag(Key::NGC, "NGC", &LABELOPTS.NGC, true),
        flag(Key::HPGL, "HPGL", &PENSTATE.HPGL, false),
        flag(Key::TrueSize, "TrueSize", &MAPFLAGS.TrueSize, false),
        flag(Key::Declutter, "Declutter", &MAPFLAGS.Declutter, true),
        flag(Key::HDMS, "HDMS", &MAPFLAGS.HDMS, true),
        flag(Key::DeepSky, "DeepSky", &MAPFLAGS.DeepSky, true),
        flag(Key::EqOfDate, "EqOfDate", &REDUCTIONS.EqOfDate, true),
        flag(Key::EpOfDate, "EpOfDate", &REDUCTIONS.EpOfDate, true),
        flag(Key::Greek, "Greek", &LABELOPTS.Greek, true),
        omitted_at_default(flag(Key::Visible, "Visible", &LIGHTING.Visible, false)),
        // Keys files did not always have, written only when changed.
        omitted_at_default(text(Key::PlotColour, "PlotColour", PLOTSTYLE.Colour, "Colour")),
        omitted_at_default(text(Key::PageSize, "PageSize", PLOTSTYLE.Page, "Letter")),
        omitted_at_default(text(Key::PngSize, "PngSize", PLOTSTYLE.PngSize, "640x480")),
        omitted_at_default(flag(Key::Constellations, "Constellations", &MAPFLAGS.Constellations, false)),

        // The element sources and the limits of their downloads; the URLs are written only when set.
        own(Key::ElementURL, "ElementURL"),
        omitted_at_default(text(Key::ElementCA, "ElementCA", UPDATE.ElementCA, "")),  // blank: the system's store
        omitted_at_default(real(Key::UpdateAge, "UpdateAge", &UPDATE.UpdateAge, 0.0, 6, 1)),  // 0: never
        omitted_at_default(real(Key::UpdateConnect, "UpdateConnect", &UPDATE.UpdateConnect, 20.0, 6, 1)),
        omitted_at_default(real(Key::UpdateTimeout, "UpdateTimeout", &UPDATE.UpdateTimeout, 300.0, 6, 1)),
        omitted_at_default(real(Key::UpdateMaxMB, "UpdateMaxMB", &UPDATE.UpdateMaxMB, 64.0, 10, 6)),

        // The satellite slots and the two search windows, written after every other key.
        own(Key::SatName, "SatName"),
        own(Key::NORAD, "NORAD"),
        own(Key::SatJD, "SatJD"),
        own(Key::SatDur, "SatDur"),
    };
    return rows;
}

struct SetDefault {
    const ConfigKey& row;
    void operator()(std::monostate) const {}
    void operator()(const FixedTextRef& f) const { f.assign(row.text); }
    void operator()(double* f) const { *f = row.value; }
    void operator()(float* f) const { *f = static_cast<float>(row.value); }
    void operator()(int16_t* f) const { *f = static_cast<int16_t>(row.value); }
    void operator()(bool* f) const { *f = row.value != 0.0; }
    void operator()(ProjectionKind* f) const { *f = static_cast<ProjectionKind>(static_cast<int>(row.value)); }
};

struct IsDefault {
    const ConfigKey& row;
    bool operator()(std::monostate) const { return true; }
    bool operator()(const FixedTextRef& f) const { return f.trimmed() == std::string_view(row.text); }
    bool operator()(const double* f) const { return *f == row.value; }
    bool operator()(const float* f) const { return *f == static_cast<float>(row.value); }
    bool operator()(const int16_t* f) const { return *f == static_cast<int16_t>(row.value); }
    bool operator()(const bool* f) const { return *f == (row.value != 0.0); }
    bool operator()(const ProjectionKind* f) const { return *f == static_cast<ProjectionKind>(static_cast<int>(row.value)); }
};

}  // namespace

bool at_default(const ConfigKey& row) { return std::visit(IsDefault{row}, row.field); }

std::span<const ConfigKey> config_keys() { return table(); }

const ConfigKey* config_key(Key key) {
    // Looked up for every line read: a table by key, made once, instead of a search of the rows.
    static const std::array<const ConfigKey*, static_cast<std::size_t>(Key::Count)> by_key = [] {
        std::array<const ConfigKey*, static_cast<std::size_t>(Key::Count)> rows{};
        for (const ConfigKey& row : table())
            if (rows[static_cast<std::size_t>(row.key)] == nullptr) rows[static_cast<std::size_t>(row.key)] = &row;
        return rows;
    }();
    const auto k = static_cast<std::size_t>(key);
    return k < by_key.size() ? by_key[k] : nullptr;
}

void set_key_defaults() {
    for (const ConfigKey& row : table()) std::visit(SetDefault{row}, row.field);
}
