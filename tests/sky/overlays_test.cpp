// Star-name labels and deep-sky objects on fixture files beside a fixture catalogue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "astro/julian.h"
#include "astro/refraction.h"
#include "platform/datapath.h"
#include "platform/platform.h"
#include "sky/deepsky.h"
#include "sky/listread.h"
#include "sky/place.h"
#include "sky/starnames.h"
#include "sky_fixture.h"
#include "state/astro.h"
#include "state/pointbuf.h"
#include "state/settings.h"

using namespace skytest;

namespace {

void write_text(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A fixture catalogue with the given star-name and deep-sky files beside it.
void fixture_files(const std::string& starnames, const std::string& deepsky) {
    SETTINGS.StarFile = write_catalogue("OVL.DAT", spread(10));
    write_text(scratch_dir() + "/STARNAME.TXT", starnames);
    write_text(scratch_dir() + "/DEEPSKY.TXT", deepsky);
    EPOCHSET.TargetEquinox = JULIAN(2000, 1, 1);
    LABELOPTS = LabelOptsRec{};
}

const char* kTaurus =
    "2000\n"
    "'eta Tau' 'Alcyone' 3.791414 24.10514 2.87\n"
    "'17 Tau'  'Electra' 3.747927 24.11334 3.70\n"
    "'alp Tau' 'Aldebaran' 4.598677 16.50930 0.85\n"
    "'gam Tau' 'Prima Hyadum' 4.329889 15.62764 3.65\n"
    "this record does not read\n"
    "'the2Tau' 'Faint' 4.478 15.87 4.1\n"
    "'ome Tau' '' 4.30 20.5 3.9\n"
    "'5 Tau' '' 3.50 18.0 3.95\n";

std::string label_stars(const std::string& name) {
    const std::string path = open_plot(name);
    LABELSTARS(1.0f);
    return close_plot(path);
}

}  // namespace

TEST(StarLabels, WideNameMapLabelsThePleiadesOnce) {
    fixture_files(kTaurus, "2000\n");
    rectangular_map(4.2, 20.0, 2.0);
    LABELOPTS.Greek = false;
    const std::string plot = label_stars("WIDE");
    EXPECT_EQ(count_of(plot, "LBPleiades"), 1) << plot;
    EXPECT_EQ(count_of(plot, "LBAlcyone"), 0);
    EXPECT_EQ(count_of(plot, "LBElectra"), 0);
    EXPECT_EQ(count_of(plot, "LBAldebaran"), 1);
    EXPECT_EQ(count_of(plot, "LBPrima Hyadum"), 1);
    EXPECT_EQ(count_of(plot, "LBFaint"), 0);  // magnitude 4.1 with LabelMag 4.0
    EXPECT_EQ(count_of(plot, "LB"), 3);       // nameless stars get no label
}

// In the plot file a star's label stands 80 plot units under its plot-file circle (radius 70 for
// magnitude 0.85), the cluster label 200 + 80 units under the cluster; both 10 units left of centre.
TEST(StarLabels, PlotFileLabelsStandUnderTheSymbol) {
    fixture_files(kTaurus, "2000\n");
    rectangular_map(4.2, 20.0, 2.0);
    LABELOPTS.Greek = false;
    const std::string plot = label_stars("UNDER");
    struct Case {
        const char* label;
        double ra, dec;
        int r;
    };
    for (Case c : {Case{"Aldebaran", 4.598677, 16.50930, 70}, Case{"Pleiades", 3.774672, 24.20786, 200}}) {
        ASSERT_TRUE(place_object(c.ra, c.dec, JULIAN(2000, 1, 1))) << c.label;
        char move[32];
        std::snprintf(move, sizeof move, "PA%04d,%04d", POINTBUF.PtX[1] - 10, POINTBUF.PtY[1] + c.r + 80);
        const size_t at = plot.find(move);
        ASSERT_NE(at, std::string::npos) << c.label << " " << move << "\n" << plot;
        EXPECT_EQ(plot.find("LB", at), plot.find(std::string("LB") + c.label)) << c.label;
    }
}

TEST(StarLabels, NarrowNameMapLabelsTheMembers) {
    fixture_files(kTaurus, "2000\n");
    rectangular_map(3.77, 24.2, 0.5);
    LABELOPTS.Greek = false;
    const std::string plot = label_stars("NARROW");
    EXPECT_EQ(count_of(plot, "LBPleiades"), 0) << plot;
    EXPECT_EQ(count_of(plot, "LBAlcyone"), 1);
    EXPECT_EQ(count_of(plot, "LBElectra"), 1);
}

TEST(StarLabels, GreekModeHasNoClusterLabelAndDrawsTheLetters) {
    fixture_files(kTaurus, "2000\n");
    rectangular_map(4.2, 20.0, 2.0);
    LABELOPTS.Greek = true;
    const std::string plot = label_stars("GREEK");
    EXPECT_EQ(count_of(plot, "LBPleiades"), 0) << plot;
    // Letters are pen strokes before the rest of the label: eta, alpha, gamma, omega; "17 Tau" and
    // "5 Tau" start with a digit and are written whole.
    EXPECT_EQ(count_of(plot, "LB  Tau"), 4) << plot;  // the letter's place left blank
    EXPECT_EQ(count_of(plot, "LB17 Tau"), 1);
    EXPECT_EQ(count_of(plot, "LB5 Tau"), 1);
    EXPECT_EQ(count_of(plot, "LB2Tau"), 0);  // theta 2 is fainter than LabelMag
}

TEST(SkyTextFiles, CurrentFolderThenBesideTheCatalogueThenTheDataFolder) {
    fixture_files(kTaurus, "2000\n");
    EXPECT_EQ(sky_text_path("STARNAME.TXT"), scratch_dir() + "/STARNAME.TXT");
    const auto here = std::filesystem::current_path();
    const std::string other = scratch_dir() + "/cwd";
    std::filesystem::create_directories(other);
    write_text(other + "/STARNAME.TXT", "2000\n");
    std::filesystem::current_path(other);
    EXPECT_EQ(sky_text_path("STARNAME.TXT"), "STARNAME.TXT");
    std::filesystem::remove(other + "/STARNAME.TXT");
    std::filesystem::remove(scratch_dir() + "/STARNAME.TXT");
    EXPECT_EQ(sky_text_path("STARNAME.TXT"), platform::data_dir() + "/STARNAME.TXT");
    std::filesystem::current_path(here);
}

namespace {

const char* kDeep = "2000.0\n"
                    "'M45' 'Pleiades' 3.7833 24.1167 1.6\n"
                    "'NGC 1435' '' 3.7717 23.7667 9.0\n"
                    "not a record\n"
                    "'NGC 1514' 'Crystal Ball' 4.1542 30.7761 10.9\n"
                    "'M1' 'Crab Nebula' 5.5755 22.0145 8.4\n";

// Pen-down strokes of one deep-sky mark.
int mark_strokes() {
    const std::string path = open_plot("MARK");
    LASERSYMBOL(25, 5000, 4000);
    return count_of(close_plot(path), "PD");
}

std::string galaxies(const std::string& name) {
    const std::string path = open_plot(name);
    GALAXIES();
    return close_plot(path);
}

}  // namespace

TEST(DeepSky, MarksAndNamesOrNumbers) {
    const int strokes = mark_strokes();
    ASSERT_GT(strokes, 0);
    fixture_files("2000\n", kDeep);
    rectangular_map(4.2, 24.0, 2.0);  // M1 at 5.58 h is off the map
    LABELOPTS.NGC = false;
    std::string plot = galaxies("DEEPNAME");
    EXPECT_EQ(count_of(plot, "PD"), 2 * strokes) << plot;  // M45 and NGC 1435; NGC 1514 too faint
    EXPECT_EQ(count_of(plot, "LBPleiades"), 1);
    EXPECT_EQ(count_of(plot, "LB"), 1);  // NGC 1435 has no name: the mark only
    LABELOPTS.NGC = true;
    plot = galaxies("DEEPNUM");
    EXPECT_EQ(count_of(plot, "LBM45"), 1) << plot;
    EXPECT_EQ(count_of(plot, "LBNGC 1435"), 1);
    LABELOPTS.DeepMag = 11.0f;
    plot = galaxies("DEEPMAG");
    EXPECT_EQ(count_of(plot, "LBNGC 1514"), 1) << plot;
}

TEST(DeepSky, EscStopsTheOverlay) {
    fixture_files("2000\n", kDeep);
    rectangular_map(4.2, 24.0, 2.0);
    platform::inject_key(27);
    const std::string plot = galaxies("DEEPESC");
    EXPECT_EQ(count_of(plot, "PD"), 0) << plot;
    EXPECT_EQ(count_of(plot, "LB"), 0);
}

TEST(DeepSky, ObjectUnderTheHorizonGetsNeitherMarkNorLabel) {
    const double below = true_elev(-0.2), above = true_elev(0.2);
    char text[256];
    std::snprintf(text, sizeof text, "2000\n'NGC 1' 'Low' %.6f 0.0 5.0\n'NGC 2' 'High' %.6f 0.0 5.0\n",
                  (90.0 - below) / 15.0, (90.0 - above) / 15.0);
    fixture_files("2000\n", text);
    east_point_horizon_map();
    LABELOPTS.NGC = false;
    const std::string plot = galaxies("DEEPHOR");
    LANDOPTS = LandOptsRec{};
    MAPATTRIB.Projection = ProjectionKind::Rectangular;
    EXPECT_EQ(count_of(plot, "LBHigh"), 1) << plot;
    EXPECT_EQ(count_of(plot, "LBLow"), 0);
    EXPECT_EQ(count_of(plot, "PD"), mark_strokes());
}
