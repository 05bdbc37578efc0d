// Reading element files of every format: Alpha-5 catalogue numbers, the OMM encodings against the
// 3-line form, bad and missing fields, checksums, format recognition, and the element-age rule.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sgp/catalogue.h"
#include "sgp/elementage.h"
#include "sgp/elementreader.h"
#include "sgp/omm.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kFixtures = std::string(VESPRA_SOURCE_DIR) + "/tests/tracks/fixtures/omm_sets";

const std::string IssL1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const std::string IssL2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

// The line with its check digit recomputed.
std::string checked(std::string line) {
    line[68] = static_cast<char>('0' + line_checksum(line));
    return line;
}

std::string renumbered(const std::string& line, const std::string& number) {
    return checked(line.substr(0, 2) + number + line.substr(7));
}

// One JSON OMM object from key/value texts, every value a string.
std::string json_object(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string s = "{";
    for (const auto& [k, v] : fields) s += (s.size() > 1 ? "," : "") + ("\"" + k + "\":\"" + v + "\"");
    return s + "}";
}

const std::vector<std::pair<std::string, std::string>> kIssOmm = {
    {"OBJECT_NAME", "ISS (ZARYA)"},
    {"OBJECT_ID", "1998-067A"},
    {"EPOCH", "2008-09-20T12:25:40.104192"},
    {"MEAN_MOTION", "15.72125391"},
    {"ECCENTRICITY", "0.0006703"},
    {"INCLINATION", "51.6416"},
    {"RA_OF_ASC_NODE", "247.4627"},
    {"ARG_OF_PERICENTER", "130.5360"},
    {"MEAN_ANOMALY", "325.0288"},
    {"EPHEMERIS_TYPE", "0"},
    {"CLASSIFICATION_TYPE", "U"},
    {"NORAD_CAT_ID", "25544"},
    {"ELEMENT_SET_NO", "292"},
    {"REV_AT_EPOCH", "56353"},
    {"BSTAR", "-0.11606e-4"},
    {"MEAN_MOTION_DOT", "-0.00002182"},
    {"MEAN_MOTION_DDOT", "0"},
};

std::vector<std::pair<std::string, std::string>> with(std::vector<std::pair<std::string, std::string>> fields,
                                                      const std::string& key, const char* value) {
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it->first == key) {
            if (value) it->second = value;
            else fields.erase(it);
            break;
        }
    return fields;
}

void expect_same_set(const ElementEntry& a, const ElementEntry& b, const std::string& what) {
    EXPECT_EQ(a.Name, b.Name) << what;
    EXPECT_EQ(a.Catalogue, b.Catalogue) << what;
    EXPECT_EQ(a.Error, b.Error) << what;
    const ElementFields &f = a.Fields, &g = b.Fields;
    EXPECT_EQ(f.Year, g.Year) << what;
    EXPECT_EQ(f.Norad, g.Norad) << what;
    EXPECT_EQ(f.EphemType, g.EphemType) << what;
    EXPECT_NEAR(f.EpochDay, g.EpochDay, 1e-11) << what;  // a microsecond is 1.2e-11 days
    const double fv[] = {f.Incl, f.Node, f.Ecc, f.ArgPerigee, f.MeanAnomaly, f.MeanMotion, f.NDot2, f.NDDot6, f.BStar};
    const double gv[] = {g.Incl, g.Node, g.Ecc, g.ArgPerigee, g.MeanAnomaly, g.MeanMotion, g.NDot2, g.NDDot6, g.BStar};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(fv[k], gv[k], 1e-15 * std::max(1.0, std::fabs(gv[k]))) << what << " field " << k;
}

}  // namespace

TEST(Catalogue, DigitsAndAlpha5) {
    const struct {
        const char* text;
        bool ok;
        int32_t number;
    } cases[] = {
        {"25544", true, 25544},
        {"    5", true, 5},
        {"00005", true, 5},
        {"A0000", true, 100000},
        {"A0001", true, 100001},
        {"a0001", true, 100001},
        {"H9999", true, 179999},
        {"J0000", true, 180000},
        {"N9999", true, 229999},
        {"P0000", true, 230000},
        {"Z9999", true, 339999},
        {"800123", true, 800123},
        {"999999999", true, 999999999},
        {"I0001", false, 0},
        {"O0001", false, 0},
        {"A001", false, 0},
        {"A00001", false, 0},
        {"1000000000", false, 0},
        {"-5", false, 0},
        {"12a4", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        int32_t n = -1;
        EXPECT_EQ(read_catalogue(c.text, n), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(n, c.number) << c.text;
        }
    }
    int32_t n = -1;
    EXPECT_TRUE(read_catalogue("     ", n, true));  // a blank element-line field
    EXPECT_EQ(n, 0);
    const struct {
        int32_t number;
        const char* text;
    } shown[] = {{0, "    0"},      {123, "  123"},    {99999, "99999"},   {100000, "A0000"},       {100001, "A0001"},
                 {180000, "J0000"}, {339999, "Z9999"}, {340000, "340000"}, {999999999, "999999999"}};
    for (const auto& c : shown) EXPECT_EQ(catalogue_text(c.number), c.text) << c.number;
}

// Alpha-5 numbers in both element lines; a line-1 number that does not match its line 2, and a
// wrong check digit, are warnings and the set is still read.
TEST(ElementReader, ThreeLineNumbersAndChecksums) {
    const struct {
        std::string l1, l2;
        const char* catalogue;
        std::vector<std::string> warnings;
    } cases[] = {
        {IssL1, IssL2, "25544", {}},
        {renumbered(IssL1, "A0001"), renumbered(IssL2, "A0001"), "A0001", {}},
        {renumbered(IssL1, "Z9999"), renumbered(IssL2, "Z9999"), "Z9999", {}},
        {renumbered(IssL1, "a0001"), renumbered(IssL2, "A0001"), "A0001", {}},
        {renumbered(IssL1, "25545"), IssL2, "25544", {"catalogue number 25545 (not that of the next line) in line 2"}},
        {IssL1.substr(0, 68) + "8", IssL2, "25544", {"wrong checksum in line 2"}},
        {IssL1, IssL2.substr(0, 68) + "0", "25544", {"wrong checksum in line 3"}},
        {IssL1, IssL2.substr(0, 68), "25544", {}},  // no check digit: nothing to compare
    };
    for (const auto& c : cases) {
        const auto sets = read_three_line("ISS (ZARYA)\n" + c.l1 + "\n" + c.l2 + "\n");
        ASSERT_EQ(sets.size(), 1u) << c.l1;
        EXPECT_EQ(sets[0].Error, "") << c.l1;
        EXPECT_EQ(sets[0].Catalogue, c.catalogue) << c.l1;
        EXPECT_EQ(sets[0].Warnings, c.warnings) << c.l1;
        EXPECT_DOUBLE_EQ(sets[0].Fields.MeanMotion, 15.72125391);
    }
    EXPECT_EQ(line_checksum(IssL1), 7);
    EXPECT_EQ(line_checksum(IssL2), 7);
    const ElementEntry bad = read_three_line("ISS\n" + IssL1.substr(0, 68) + "8\n" + IssL2 + "\n")[0];
    EXPECT_EQ(element_warning_text(bad, bad.Warnings[0], "f.txt"),
              "Warning: wrong checksum in line 2 of f.txt (set \"ISS\" 25544) - set used.");
}

TEST(ElementReader, FormatIsRecognisedByContent) {
    const struct {
        std::string content;
        ElementFormat format;
    } cases[] = {
        {"ISS\n" + IssL1 + "\n" + IssL2 + "\n", ElementFormat::ThreeLine},
        {"", ElementFormat::ThreeLine},
        {"OBJECT_NAME,OBJECT_ID,EPOCH\n", ElementFormat::OmmCsv},
        {"\xEF\xBB\xBF\"NORAD_CAT_ID\",\"EPOCH\"\r\n", ElementFormat::OmmCsv},
        {"OBJECT_NAME only, a name line\n" + IssL1 + "\n" + IssL2, ElementFormat::OmmCsv},
        {"NORAD_CAT_ID TEST\n" + IssL1 + "\n" + IssL2, ElementFormat::ThreeLine},  // no comma: a name
        {"  <?xml version=\"1.0\"?><ndm/>", ElementFormat::OmmXml},
        {"\n[ {} ]", ElementFormat::OmmJson},
        {"{\"OBJECT_NAME\":\"X\"}", ElementFormat::OmmJson},
    };
    for (const auto& c : cases) EXPECT_EQ(detect_element_format(c.content), c.format) << c.content;
}

// The same sets as a 3-line file and as each OMM encoding (written by tools/omm_from_tle.py): the
// same names, numbers and fields, in the same order.
TEST(ElementReader, EveryOmmFormGivesTheThreeLineSets) {
    const ElementDocument tle = read_element_text(slurp(kFixtures + ".txt"));
    ASSERT_EQ(tle.Format, ElementFormat::ThreeLine);
    ASSERT_EQ(tle.Sets.size(), 9u);
    EXPECT_EQ(tle.Sets[7].Catalogue, "A0001");
    EXPECT_EQ(tle.Sets[8].Catalogue, "Z9999");
    const struct {
        const char* ext;
        ElementFormat format;
    } forms[] = {{".csv", ElementFormat::OmmCsv}, {".xml", ElementFormat::OmmXml}, {".json", ElementFormat::OmmJson}};
    for (const auto& form : forms) {
        const ElementDocument omm = read_element_text(slurp(kFixtures + form.ext));
        EXPECT_EQ(omm.Format, form.format) << form.ext;
        EXPECT_EQ(omm.Error, "") << form.ext;
        ASSERT_EQ(omm.Sets.size(), tle.Sets.size()) << form.ext;
        for (std::size_t k = 0; k < tle.Sets.size(); ++k) {
            // A number beyond five digits is kept as the file writes it: digits in OMM, Alpha-5 in the TLE.
            ElementEntry expected = tle.Sets[k];
            if (expected.Fields.Norad > 99999) expected.Catalogue = std::to_string(expected.Fields.Norad);
            expect_same_set(omm.Sets[k], expected, std::string(form.ext) + " set " + std::to_string(k));
            EXPECT_TRUE(omm.Sets[k].Warnings.empty()) << form.ext << k;
        }
    }
}

// A field that does not read or is missing: the set is refused with the field named, the others read.
TEST(ElementReader, BadAndMissingOmmFields) {
    const struct {
        std::vector<std::pair<std::string, std::string>> fields;
        const char* error;
    } cases[] = {
        {kIssOmm, ""},
        {with(kIssOmm, "BSTAR", nullptr), "missing BSTAR"},
        {with(kIssOmm, "MEAN_MOTION", ""), "missing MEAN_MOTION"},
        {with(kIssOmm, "EPOCH", nullptr), "missing EPOCH"},
        {with(kIssOmm, "ECCENTRICITY", "0.00x7"), "unreadable ECCENTRICITY \"0.00x7\""},
        {with(kIssOmm, "ECCENTRICITY", "1.2"), "ECCENTRICITY 1.2 out of range (0 to below 1)"},
        {with(kIssOmm, "INCLINATION", "nan"), "unreadable INCLINATION \"nan\""},
        {with(kIssOmm, "MEAN_ANOMALY", "1e999"), "unreadable MEAN_ANOMALY \"1e999\""},
        {with(kIssOmm, "EPOCH", "2008-02-30T00:00:00"), "unreadable EPOCH \"2008-02-30T00:00:00\""},
        {with(kIssOmm, "EPOCH", "2008-09-20 25:00:00"), "unreadable EPOCH \"2008-09-20 25:00:00\""},
        {with(kIssOmm, "EPOCH", "2057-01-01T00:00:00"), "EPOCH \"2057-01-01T00:00:00\" out of range (1957-2056)"},
        {with(kIssOmm, "NORAD_CAT_ID", "I0001"), "unreadable NORAD_CAT_ID \"I0001\""},
        {with(kIssOmm, "EPHEMERIS_TYPE", "2.5"), "unreadable EPHEMERIS_TYPE \"2.5\""},
        {with(kIssOmm, "OBJECT_NAME", nullptr), ""},     // a name is not needed
        {with(kIssOmm, "EPHEMERIS_TYPE", nullptr), ""},  // type 0
    };
    for (const auto& c : cases) {
        // The faulty object between two good ones, in JSON and in CSV.
        const std::string json = "[" + json_object(kIssOmm) + "," + json_object(c.fields) + "," + json_object(kIssOmm) +
                                 "]";
        std::string header, row;
        for (const auto& [k, v] : c.fields)
            header += (header.empty() ? "" : ",") + k, row += (row.empty() ? "" : ",") + v;
        for (const std::string& text : {json, header + "\n" + row + "\n"}) {
            const ElementDocument doc = read_element_text(text);
            ASSERT_EQ(doc.Error, "") << text;
            const std::size_t at = doc.Format == ElementFormat::OmmJson ? 1 : 0;
            ASSERT_GT(doc.Sets.size(), at) << text;
            EXPECT_EQ(doc.Sets[at].Error, c.error) << text;
            if (doc.Format == ElementFormat::OmmJson) {
                EXPECT_EQ(doc.Sets[0].Error, "");
                EXPECT_EQ(doc.Sets[2].Error, "");
            }
        }
    }
    // The message names the object, its place in the file and the field.
    const ElementDocument doc = read_element_text("[" + json_object(with(kIssOmm, "BSTAR", nullptr)) + "]");
    EXPECT_EQ(element_error_text(doc.Sets[0], "sets.json"),
              "Error: missing BSTAR in object 1 of sets.json (set \"ISS (ZARYA)\" 25544) - set skipped.");
    // The 3-line form names its field too.
    const auto tle = read_three_line(
        "ISS\n" + IssL1 + "\n" + IssL2.substr(0, 26) + " 0006x03" + IssL2.substr(34) + "\n");
    EXPECT_EQ(element_error_text(tle[0], "f.txt"),
              "Error: unreadable eccentricity in line 3 of f.txt (set \"ISS\") - set skipped.");
}

// Catalogue numbers beyond the Alpha-5 range, only in OMM, in every encoding.
TEST(ElementReader, NumbersBeyondAlpha5) {
    const auto object = with(kIssOmm, "NORAD_CAT_ID", "800123");
    const std::string xml =
        "<ndm><omm><body><segment><metadata><OBJECT_NAME>BIG</OBJECT_NAME></metadata><data>"
        "<meanElements><EPOCH>2008-264T12:25:40.104192Z</EPOCH><MEAN_MOTION>15.72125391</MEAN_MOTION>"
        "<ECCENTRICITY>.0006703</ECCENTRICITY><INCLINATION>51.6416</INCLINATION>"
        "<RA_OF_ASC_NODE>247.4627</RA_OF_ASC_NODE><ARG_OF_PERICENTER>130.5360</ARG_OF_PERICENTER>"
        "<MEAN_ANOMALY>325.0288</MEAN_ANOMALY></meanElements><tleParameters>"
        "<NORAD_CAT_ID>800123</NORAD_CAT_ID><BSTAR>-1.1606E-05</BSTAR>"
        "<MEAN_MOTION_DOT>-2.182e-5</MEAN_MOTION_DOT><MEAN_MOTION_DDOT>0</MEAN_MOTION_DDOT>"
        "</tleParameters></data></segment></body></omm></ndm>";
    const ElementDocument fromJson = read_element_text("[" + json_object(object) + "]");
    const ElementDocument fromXml = read_element_text(xml);
    for (const ElementDocument* d : {&fromJson, &fromXml}) {
        ASSERT_EQ(d->Sets.size(), 1u);
        EXPECT_EQ(d->Sets[0].Error, "");
        EXPECT_EQ(d->Sets[0].Fields.Norad, 800123);
        EXPECT_EQ(d->Sets[0].Catalogue, "800123");
        EXPECT_NEAR(d->Sets[0].Fields.EpochDay, 264.51782528, 1e-9);  // both epoch forms
        EXPECT_EQ(d->Sets[0].Fields.Year, 8);
    }
}

// A document that does not read as a whole is one error; the objects before the fault are kept.
TEST(ElementReader, DocumentErrors) {
    const struct {
        std::string content;
        const char* error;  // start of the message
        std::size_t sets;
    } cases[] = {
        {"<ndm><omm></ndm>", "XML not well formed", 0},
        {"<ndm><other/></ndm>", "no <omm> element in the XML document", 0},
        {"[{\"OBJECT_NAME\": \"X\",]", "JSON not well formed", 0},
        {std::string(100, '[') + std::string(100, ']'), "JSON nested deeper than 32 levels", 0},
        {"\"just a string\"", "", 0},  // not JSON's first character: read as 3-line text, no sets
        {"OBJECT_NAME,NORAD_CAT_ID\n\"unclosed,1\n", "unclosed quote in line 2", 0},
        {"[1, 2]", "", 2},                                  // array items that are not objects are refused one by one
        {"[null, [1, {\"a\": [2]}], \"s\", true]", "", 4},  // an array item skipped whole
    };
    for (const auto& c : cases) {
        const ElementDocument doc = read_element_text(c.content);
        EXPECT_EQ(doc.Error.substr(0, std::string(c.error).size()), c.error) << c.content;
        EXPECT_EQ(doc.Sets.size(), c.sets) << c.content;
        for (const ElementEntry& e : doc.Sets) EXPECT_EQ(e.Error, "not an OMM object");
    }
}

// Structures inside an object count as a value of no use (the set reads by its other keys); a CSV row
// of millions of empty columns is read past in memory of the header's size, and is blank.
TEST(ElementReader, StructuresAndEndlessRows) {
    const std::string iss = json_object(kIssOmm);
    const ElementDocument doc = read_element_text(
        "[" + iss.substr(0, iss.size() - 1) + ", \"EXTRA\": {\"A\": [1, {\"B\": 2}]}}, " + iss + "]");
    ASSERT_EQ(doc.Error, "");
    ASSERT_EQ(doc.Sets.size(), 2u);
    for (const ElementEntry& e : doc.Sets) EXPECT_EQ(e.Error, "") << e.Error;
    EXPECT_EQ(doc.Sets[0].Fields.Norad, doc.Sets[1].Fields.Norad);

    std::string csv = "OBJECT_NAME,NORAD_CAT_ID\n" + std::string(2000000, ',') + "\nX,1\n";
    const ElementDocument rows = read_element_text(csv);
    ASSERT_EQ(rows.Sets.size(), 1u) << rows.Error;
    EXPECT_EQ(rows.Sets[0].Name.substr(0, 1), "X");
}

TEST(ElementAge, FourteenDaysOrThreeWhenDecaying) {
    const double epoch = element_epoch_jd(2018, 21.0);  // 2018-01-21 0 h UT
    EXPECT_DOUBLE_EQ(epoch, 2458139.5);
    const struct {
        double days, ndot2;
        bool decaying, stale;
    } cases[] = {
        {0.0, 1e-5, false, false},     {14.0, 1e-5, false, false}, {14.01, 1e-5, false, true},
        {-14.01, 1e-5, false, true},   {-3.0, 0.0, false, false},  {3.0, 1e-4, false, false},
        {3.01, 1.0001e-4, true, true}, {2.99, 5e-3, true, false},  {-3.5, 2e-4, true, true},
    };
    for (const auto& c : cases) {
        const ElementAge a = element_age(epoch, c.ndot2, epoch + c.days);
        EXPECT_NEAR(a.Days, c.days, 1e-9);
        EXPECT_EQ(a.Decaying, c.decaying) << c.days << " " << c.ndot2;
        EXPECT_EQ(a.Stale, c.stale) << c.days << " " << c.ndot2;
    }
}
