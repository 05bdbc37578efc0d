// The configuration table against the records: every key has one row, and a record's initial value of
// a field agrees with the row's default (or is blank, for the few fields maps are built from blank).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/configkeys.h"
#include "state/astro.h"
#include "state/config.h"
#include "state/driver.h"
#include "state/graphics.h"
#include "state/land.h"
#include "state/menu.h"
#include "state/sgp.h"
#include "state/sky.h"
#include "state/tracks.h"

namespace {

// Whether the field holds the row's default; blank_ok also takes the zero of the field's type.
struct HoldsDefault {
    const ConfigKey& row;
    bool blank_ok;
    bool operator()(std::monostate) const { return true; }
    bool operator()(const FixedTextRef& f) const { return f.trimmed() == row.text || (blank_ok && f.trimmed().empty()); }
    bool operator()(const double* f) const { return *f == row.value || (blank_ok && *f == 0.0); }
    bool operator()(const float* f) const { return *f == static_cast<float>(row.value) || (blank_ok && *f == 0.0f); }
    bool operator()(const int16_t* f) const { return *f == row.value || (blank_ok && *f == 0); }
    bool operator()(const bool* f) const { return *f == (row.value != 0.0) || (blank_ok && !*f); }
    bool operator()(const ProjectionKind* f) const {
        return static_cast<int>(*f) == row.value || (blank_ok && *f == ProjectionKind{});
    }
    bool operator()(const PlotModeKind* f) const {
        return static_cast<int>(*f) == row.value || (blank_ok && *f == PlotModeKind{});
    }
};

TEST(ConfigKeys, EveryKeyHasOneRowAndAName) {
    std::set<Key> seen;
    std::set<std::string> names;
    for (const ConfigKey& row : config_keys()) {
        EXPECT_TRUE(seen.insert(row.key).second) << row.name << " twice";
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        EXPECT_EQ(config_key(row.key), &row);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(Key::Count) - 1);  // every key but Unknown
    EXPECT_EQ(config_key(Key::Unknown), nullptr);
}

TEST(ConfigKeys, RecordInitialisersAgreeWithTheTable) {
    const FixedText<30> cfg = SETTINGS.CfgFile;
    SETTINGS = SettingsRec{};
    MAPFLAGS = MapFlagsRec{};
    TRACKTIME = TrackTimeRec{};
    LANDOPTS = LandOptsRec{};
    SATRANGE = SatRangeRec{};
    MAPATTRIB = MapAttribRec{};
    ALTAZVIEW = AltAzViewRec{};
    STARSTYLE = StarStyleRec{};
    LABELOPTS = LabelOptsRec{};
    REDUCTIONS = ReductionsRec{};
    SATLIST = SatListRec{};
    SATTIMES = SatTimesRec{};
    KEYSCRIPT = KeyScriptRec{};
    PLOTFILE = PlotFileRec{};
    PENSTATE = PenStateRec{};
    // Maps are built from a blank record in many places: no projection chosen, no grid.
    const std::set<Key> blank = {Key::Projection, Key::DelRA, Key::DelDec};
    for (const ConfigKey& row : config_keys())
        EXPECT_TRUE(std::visit(HoldsDefault{row, blank.count(row.key) > 0}, row.field)) << row.name;

    // The table's defaults are what the start-up gives: RFOV 4.4 hours, a stereographic map, J2000.
    set_key_defaults();
    EXPECT_EQ(MAPATTRIB.RFOV, 4.4);
    EXPECT_EQ(MAPATTRIB.Projection, ProjectionKind::Stereographic);
    EXPECT_EQ(MAPATTRIB.DelRA, 10.0);
    EXPECT_EQ(MAPATTRIB.EquinoxJD, 2451545.0);
    EXPECT_EQ(TRACKTIME.Model, "SGP4");
    for (const ConfigKey& row : config_keys())
        EXPECT_TRUE(std::visit(HoldsDefault{row, false}, row.field)) << row.name;
    SETTINGS.CfgFile = cfg;
}

}  // namespace
