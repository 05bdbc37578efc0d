// Sky text files: list-directed records, Greek-letter labels and the Pleiades rule.
#include <gtest/gtest.h>

#include <string>

#include "sky/listread.h"
#include "sky/starnames.h"

TEST(ListRecords, ReadsQuotedTextsBlanksAndCommas) {
    struct Case {
        const char* line;
        const char* id;
        const char* name;
        double ra, dec, mag;
    };
    for (Case c :
         {Case{"'alp CMa' 'Sirius' 6.752481 -16.716116 -1.46", "alp CMa", "Sirius", 6.752481, -16.716116, -1.46},
          Case{"'M43','Mairan''s Neb.',5.59,-5.27,9.0", "M43", "Mairan's Neb.", 5.59, -5.27, 9.0},
          Case{"  'gam2 Del' , '' , 20.7 , 16.12 , 4.3  ", "gam2 Del", "", 20.7, 16.12, 4.3},
          Case{"'x',,1.5,2,3", "x", "", 1.5, 2.0, 3.0},
          Case{"\"NGC 7000\" \"N. America\" 20.98 44.3 4D0 / comment", "NGC 7000", "N. America", 20.98, 44.3, 4.0},
          Case{"'58 Per' '' 4.1 41.26 4.25\r", "58 Per", "", 4.1, 41.26, 4.25}}) {
        std::string id, name;
        double ra = 0, dec = 0, mag = 0;
        ASSERT_TRUE(read_object_record(c.line, id, name, ra, dec, mag)) << c.line;
        EXPECT_EQ(id, c.id) << c.line;
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_DOUBLE_EQ(ra, c.ra) << c.line;
        EXPECT_DOUBLE_EQ(dec, c.dec) << c.line;
        EXPECT_DOUBLE_EQ(mag, c.mag) << c.line;
    }
}

TEST(ListRecords, MalformedRecordsDoNotRead) {
    for (const char* line :
         {"", "'alp CMa' 'Sirius' 6.75 -16.7", "'alp CMa' 'Sirius' 6.75 -16.7 bright",
          "'alp CMa' 'Sirius 6.75 -16.7 -1.46", "'a' 'b' 1.0.0 2 3", "'a' 'b' '1' 2 3", "'a' 'b' 1e999 2 3"}) {
        std::string id, name;
        double ra, dec, mag;
        EXPECT_FALSE(read_object_record(line, id, name, ra, dec, mag)) << line;
    }
    double year = 0;
    EXPECT_TRUE(read_equinox_record("2000.0", year));
    EXPECT_DOUBLE_EQ(year, 2000.0);
    EXPECT_TRUE(read_equinox_record(" 1950, comment", year));
    EXPECT_DOUBLE_EQ(year, 1950.0);
    EXPECT_FALSE(read_equinox_record("J2000", year));
}

TEST(GreekLabels, LetterAndWhatFollowsIt) {
    const std::string alpha(1, static_cast<char>(129)), gamma(1, static_cast<char>(131)), mu(1, static_cast<char>(140)),
        omicron(1, static_cast<char>(143)), omega(1, static_cast<char>(152));
    struct Case {
        const char* designation;
        int16_t k;
        std::string label;
    };
    for (const Case& c :
         {Case{"ome", 24, omega + "     "}, Case{"gam2", 3, gamma + "2    "}, Case{"gax2", 3, gamma + "2    "},
          Case{"alp CMa", 1, alpha + " CMa "}, Case{"alp1Cen", 1, alpha + "1Cen "}, Case{"mu Cen", 12, mu + " Cen  "},
          Case{"omi Cet", 15, omicron + " Cet "}, Case{"ome2 Sco", 24, omega + "2 Sco"},
          Case{"alpha", 1, alpha + "   "}, Case{"58 Per", 0, "58 Per  "}, Case{"HR 1234", 0, "HR 1234 "},
          Case{"hi Ori", 0, "hi Ori  "}}) {
        std::string label;
        int16_t k = -1;
        greek_label(c.designation, label, k);
        EXPECT_EQ(k, c.k) << c.designation;
        EXPECT_EQ(label, c.label) << c.designation;
    }
}

TEST(PleiadesRule, NinePrefixesNearTheClusterOnly) {
    struct Case {
        const char* name;
        double ra, dec;
        bool member;
    };
    for (Case c :
         {Case{"Alcyone", 3.7914, 24.105, true}, Case{"Electra", 3.7479, 24.113, true},
          Case{"Sterope", 3.7651, 24.555, true}, Case{"Pleione", 3.8197, 24.137, true},
          Case{"Aldebaran", 4.5987, 16.509, false}, Case{"Merak", 11.0307, 56.382, false},
          Case{"Alcor", 13.4204, 54.988, false}, Case{"Mer", 3.77, 24.2, true}, Case{"Me", 3.77, 24.2, false}}) {
        EXPECT_EQ(pleiades_member(c.name, c.ra, c.dec), c.member) << c.name;
    }
}
