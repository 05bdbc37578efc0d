// The element-set decoding rules, SELECTELEMS's derived figures, DAYTODATE and UPPERCASE.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "menu/ephem.h"
#include "sgp/elements.h"
#include "sgp/selectelems.h"
#include "sgp/uppercase.h"
#include "state/settings.h"
#include "state/sgp.h"

namespace {

const std::string IssL1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const std::string IssL2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

TEST(Elements, Line1Recognition) {
    const struct {
        std::string line;
        bool expected;
    } cases[] = {
        {IssL1, true},
        {IssL1 + "           ", true},   // blanks in columns 70-80
        {IssL1 + "          X", false},  // anything in columns 70-80
        {IssL1 + " 0.0  1440.0", false},
        {IssL1.substr(0, 68), false},        // column 69 blank
        {IssL1.substr(0, 68) + "/", false},  // column 69 below "0"
        {"1X" + IssL1.substr(2), false},     // column 2 not blank
        {IssL2, false},
        {"", false},
        {IssL1 + std::string(20, ' ') + "beyond col 80", true},  // only 80 columns count
    };
    for (const auto& c : cases) EXPECT_EQ(is_line1(c.line), c.expected) << "[" << c.line << "]";
}

TEST(Elements, NumericFields) {
    const struct {
        const char* field;
        int implied;
        bool ok;
        double value;
    } cases[] = {
        {"  123  ", 0, true, 123.0},   {"      ", 0, true, 0.0},     {"", 5, true, 0.0},
        {"-11606", 5, true, -0.11606}, {" 66816", 5, true, 0.66816}, {"0086731", 7, true, 0.0086731},
        {".5", 5, true, 0.5},          {"1.5", 7, true, 1.5},        {"+25", 0, true, 25.0},
        {"1.0E-3", 0, true, 1.0e-3},   {"12a4", 0, false, 0.0},      {"-", 0, false, 0.0},
        {"1 2", 0, false, 0.0},        {"ABC", 5, false, 0.0},       {".", 0, false, 0.0},
    };
    for (const auto& c : cases) {
        double v = -99.0;
        EXPECT_EQ(read_real_field(c.field, c.implied, v), c.ok) << "[" << c.field << "]";
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << "[" << c.field << "]";
        }
    }
    // The value is the double nearest the text, bit for bit as strtod reads it: short and long
    // mantissas, more digits than a double holds, a negative zero, and values beyond a double.
    const char* const exact[] = {
        "0.0001234",
        "51.6416",
        "15.72125391563537",
        "9007199254740992",
        "0.0000000000000000000001",
        "0.00000000000000000000001",
        "-0.00012345",
        "+98.7654321",
        "5.",
        "-0",
        "0.1",
        "0.3000000000000000444089209850062616169452667236328125",
        "9007199254740993",
        "123456789012345678901234567890.123456789",
        "0.000000000000000000000000000000123456789012345678901"};
    for (const char* text : exact) {
        double v = -99.0;
        ASSERT_TRUE(read_real_field(text, 0, v)) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(std::strtod(text, nullptr))) << text;
    }
    double huge = 0.0;
    EXPECT_FALSE(read_real_field(std::string(400, '9'), 0, huge));
    const struct {
        const char* field;
        bool ok;
        int32_t value;
    } ints[] = {{" 25544", true, 25544}, {"-4", true, -4}, {"  ", true, 0},
                {"4.", false, 0},        {"x1", false, 0}, {"99999999999", false, 0}};
    for (const auto& c : ints) {
        int32_t v = -99;
        EXPECT_EQ(read_int_field(c.field, v), c.ok) << "[" << c.field << "]";
        if (c.ok) {
            EXPECT_EQ(v, c.value) << "[" << c.field << "]";
        }
    }
}

// Two-digit years: element sets begin in 1957, so 57..99 are the 1900s and 00..56 the 2000s.
TEST(Elements, EpochYearCentury) {
    const struct {
        int16_t yy, year;
    } cases[] = {{0, 2000}, {5, 2005}, {26, 2026}, {56, 2056}, {57, 1957}, {80, 1980}, {99, 1999}};
    for (const auto& c : cases) EXPECT_EQ(epoch_year(c.yy), c.year) << c.yy;
}

TEST(Elements, DecodesAndConvertsASet) {
    ElementFields f;
    ASSERT_TRUE(decode_line1(IssL1, f));
    ASSERT_TRUE(decode_line2(IssL2, f));
    EXPECT_EQ(f.Year, 8);
    EXPECT_DOUBLE_EQ(f.EpochDay, 264.51782528);
    EXPECT_DOUBLE_EQ(f.NDot2, -0.00002182);
    EXPECT_DOUBLE_EQ(f.NDDot6, 0.0);
    EXPECT_NEAR(f.BStar, -0.11606e-4, 1e-20);
    EXPECT_EQ(f.EphemType, 0);
    EXPECT_EQ(f.Norad, 25544);
    EXPECT_DOUBLE_EQ(f.Incl, 51.6416);
    EXPECT_DOUBLE_EQ(f.Ecc, 0.0006703);
    EXPECT_DOUBLE_EQ(f.MeanMotion, 15.72125391);

    const ElementSet s = convert_elements(f);
    EXPECT_EQ(s.EpochYear, 2008.0);
    EXPECT_DOUBLE_EQ(s.Incl, 51.6416 * 0.0174532925199433);
    EXPECT_DOUBLE_EQ(s.MeanMotion, 15.72125391 * 0.004363323129985824);
    EXPECT_DOUBLE_EQ(s.NDot2, -0.00002182 * 3.0300855069346e-06);
    EXPECT_DOUBLE_EQ(s.BStar, f.BStar);

    // Second derivative and BSTAR exponents; a two-digit year 05.
    ElementFields g;
    ASSERT_TRUE(decode_line1("1 88888U          05275.98708465  .00073094  13844-3  66816-4 3    87", g));
    EXPECT_NEAR(g.NDDot6, 0.13844e-3, 1e-18);
    EXPECT_NEAR(g.BStar, 0.66816e-4, 1e-18);
    EXPECT_EQ(g.EphemType, 3);
    EXPECT_EQ(convert_elements(g).EpochYear, 2005.0);
    EXPECT_NEAR(convert_elements(g).NDDot6, 0.13844e-3 * 2.104226046482361e-09, 1e-25);

    // Letters in a number column.
    ElementFields h;
    EXPECT_FALSE(decode_line1("1 88888U          05275.98708465  .0007309x  13844-3  66816-4 3    87", h));
    EXPECT_FALSE(decode_line2("2 88888  72.8435 115.9689 00867Z1  52.6988 110.5714 16.05824518  1058", h));
}

TEST(Elements, CoefficientLine) {
    ElementFields f;
    ASSERT_TRUE(decode_coefline("3      500001-250002 125003 400004-100005 20001 300002-600003 700000", f));
    const double expected[10] = {0, 0.05, -0.25e-2, 0.125e-3, 0.4e-4, -0.1e-5, 0.02, 0.3e-2, -0.6e-3, 0.7};
    for (int k = 1; k <= 9; ++k) EXPECT_NEAR(f.Coef[k], expected[k], 1e-15) << k;
    const ElementSet s = convert_elements(f);
    const double twopi = 6.283185307179586;
    EXPECT_NEAR(s.HandeCoef[1], 0.05 * twopi / std::pow(1440.0, 4), 1e-25);
    EXPECT_NEAR(s.HandeCoef[2], -0.25e-2 * twopi / std::pow(1440.0, 5), 1e-30);
    EXPECT_NEAR(s.HandeCoef[3], 0.125e-3 / 1440.0, 1e-20);
    EXPECT_NEAR(s.HandeCoef[4], 0.4e-4 / (1440.0 * 1440.0), 1e-22);
    EXPECT_NEAR(s.HandeCoef[5], -0.1e-5 / std::pow(1440.0, 3), 1e-25);
    EXPECT_NEAR(s.HandeCoef[9], 0.7 * twopi / 1440.0, 1e-15);
    EXPECT_FALSE(decode_coefline("3      5000x1-250002 125003 400004-100005 20001 300002-600003 700000", f));
}

// Period, perigee and apogee heights, perigee radius and the rate bound of a slot.
TEST(Elements, SelectElemsDerivedFigures) {
    ElementFields f;
    ASSERT_TRUE(decode_line1(IssL1, f) && decode_line2(IssL2, f));
    const ElementSet s = convert_elements(f);
    ELEMSTORE.EpochYear[4] = s.EpochYear;
    ELEMSTORE.EpochDay[4] = s.EpochDay;
    ELEMSTORE.Incl[4] = s.Incl;
    ELEMSTORE.Ecc[4] = s.Ecc;
    ELEMSTORE.MeanMotion[4] = s.MeanMotion;
    ELEMSTORE.BStar[4] = s.BStar;
    TRACKTIME.Model = "SGP4";
    SELECTELEMS(SATMODEL, 4);
    EXPECT_EQ(SATMODEL.State.EpochYear, 2008);
    EXPECT_DOUBLE_EQ(SATMODEL.State.EpochDay, 264.51782528);
    EXPECT_DOUBLE_EQ(SATMODEL.Elems.Incl, s.Incl);
    EXPECT_NEAR(SATMODEL.State.Period, 1440.0 / 15.72125391, 1e-9);
    // a from Kepler's third law with GM = 398600.8 km^3/s^2 (WGS-72).
    const double a = std::cbrt(398600.8 * std::pow(SATMODEL.State.Period * 60.0 / 6.283185307179586, 2));
    EXPECT_NEAR(SATMODEL.PerigeeRadius, a * (1.0 - 0.0006703), 0.05);
    EXPECT_NEAR(SATMODEL.State.PerigeeHeight, SATMODEL.PerigeeRadius - 6378.135, 1e-9);
    EXPECT_NEAR(SATMODEL.State.ApogeeHeight, a * (1.0 + 0.0006703) - 6378.135, 0.05);
    const double rate = 6.283185307179586 *
                        (std::cos(s.Incl) / 86164.09054 + (1.0006703 / 0.9993297) / (SATMODEL.State.Period * 60.0));
    EXPECT_NEAR(SATMODEL.MaxRate, rate, 1e-12);

    // HANDE: a set without a coefficient line gets its coefficients from PSUHAN; a type-3 set from
    // its coefficient line.
    TRACKTIME.Model = "HANDE";
    SELECTELEMS(SATMODEL, 4);
    EXPECT_NE(SATMODEL.Elems.NodeRate, 0.0);
    EXPECT_NE(SATMODEL.Hande.C9, 0.0);
    ELEMSTORE.EphemType[4] = 3;
    ELEMSTORE.HandeCoef[4] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    SELECTELEMS(SATMODEL, 4);
    EXPECT_EQ(SATMODEL.Hande.C1, 1.0);
    EXPECT_EQ(SATMODEL.Hande.C3, 3.0);
    EXPECT_EQ(SATMODEL.Hande.C6, 6.0);
    EXPECT_EQ(SATMODEL.Hande.C9, 9.0);
    EXPECT_EQ(SATMODEL.Elems.NodeRate, 7.0);
    EXPECT_EQ(SATMODEL.Elems.ArgPerigeeRate, 8.0);
    EXPECT_DOUBLE_EQ(SATMODEL.Elems.MeanMotion, s.MeanMotion);  // copied, not converted
    ELEMSTORE.EphemType[4] = 0;
    TRACKTIME.Model = "SGP4";
}

TEST(Elements, DayToDate) {
    const struct {
        int16_t year;
        double day;
        const char* text;
    } cases[] = {
        {1993, 1.0, "1/1 0:00:00"},
        {1993, 32.5, "2/1 12:00:00"},
        {1993, 31.9999999, "1/32 0:00:00"},  // rounds to hour 24: next day, same month
        {1993, 60.5, "3/1 12:00:00"},
        {1992, 60.5, "2/29 12:00:00"},
        {1993, 365.75, "12/31 18:00:00"},
        {1993, 100.0 + (10.0 * 3600 + 5 * 60 + 7.6) / 86400.0, "4/10 10:05:08"},  // seconds rounded
        {2000, 366.0, "12/31 0:00:00"},
        {1993, 1e300, "12/** 0:00:00"},  // a damaged epoch day: asterisks, not an int overflow
    };
    for (const auto& c : cases) {
        const std::string text = DAYTODATE(c.year, c.day);
        EXPECT_EQ(text.size(), 14u);
        std::string trimmed = text;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        EXPECT_EQ(trimmed, c.text) << c.year << " " << c.day;
    }
}

TEST(Elements, Uppercase) {
    const struct {
        const char* in;
        std::size_t outLength;
        const char* out;
    } cases[] = {
        {"iss (zarya)", 11, "ISS (ZARYA)"},
        {"abc", 6, "ABC   "},
        {"abcdef", 3, "ABC"},
        {" mixed Case 1998-067a ", 22, " MIXED CASE 1998-067A "},
        {"\xe4z", 2, "\xe4Z"},  // only a..z change
    };
    for (const auto& c : cases) {
        std::string out(c.outLength, '#');
        UPPERCASE(c.in, out);
        EXPECT_EQ(out, c.out) << c.in;
    }
    FixedText<5> f;
    UPPERCASE("sgp4x", f);
    EXPECT_EQ(f, "SGP4X");
}

}  // namespace
