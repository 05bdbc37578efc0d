// A blank BSTAR in OMM (an empty CSV field or XML element, a JSON "" or null) reads as 0, as an
// all-blank field of a TLE does; a BSTAR left out altogether still refuses the set.
#include <gtest/gtest.h>

#include <string>

#include "sgp/elementreader.h"

namespace {

// Builds one element set as CSV, JSON and XML text, varying only how BSTAR is written, and passes
// each text to read_element_text. The CSV rows join the two constants here with a row ending,
// while json() and xml() assemble the other formats. A single table then pairs each text with the
// set error and value expected.
const std::string kHeader = "OBJECT_NAME,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,"
                            "MEAN_ANOMALY,NORAD_CAT_ID,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n";
// Ends after the NORAD_CAT_ID comma, so appended text starts in the BSTAR column: ",0.0001,0"
// leaves it empty and still fills both derivatives.
const std::string kRowStart = "ISS,2024-01-05T12:00:00,15.5,0.0005,51.64,10,20,30,25544,";

std::string json(const std::string& bstar) {
    std::string s = R"([{"OBJECT_NAME":"ISS","EPOCH":"2024-01-05T12:00:00","MEAN_MOTION":15.5,"ECCENTRICITY":0.0005,)"
                    R"("INCLINATION":51.64,"RA_OF_ASC_NODE":10,"ARG_OF_PERICENTER":20,"MEAN_ANOMALY":30,)"
                    R"("NORAD_CAT_ID":25544,)";
    // The argument is raw JSON, so a quoted empty string is passed with its quotes; an empty
    // argument drops the key itself.
    if (!bstar.empty()) s += R"("BSTAR":)" + bstar + ",";
    return s + R"("MEAN_MOTION_DOT":0.0001,"MEAN_MOTION_DDOT":0}])";
}

// Takes the whole BSTAR element rather than its value, so a case can pass a self-closed element or
// none at all.
std::string xml(const std::string& bstar) {
    return "<ndm><omm><body><segment><metadata><OBJECT_NAME>ISS</OBJECT_NAME></metadata><data><meanElements>"
           "<EPOCH>2024-01-05T12:00:00</EPOCH><MEAN_MOTION>15.5</MEAN_MOTION><ECCENTRICITY>0.0005</ECCENTRICITY>"
           "<INCLINATION>51.64</INCLINATION><RA_OF_ASC_NODE>10</RA_OF_ASC_NODE><ARG_OF_PERICENTER>20</ARG_OF_PERICENTER>"
           "<MEAN_ANOMALY>30</MEAN_ANOMALY></meanElements><tleParameters><NORAD_CAT_ID>25544</NORAD_CAT_ID>" +
           bstar +
           "<MEAN_MOTION_DOT>0.0001</MEAN_MOTION_DOT><MEAN_MOTION_DDOT>0</MEAN_MOTION_DDOT>"
           "</tleParameters></data></segment></body></omm></ndm>";
}

TEST(OmmBstar, BlankReadsAsZeroAndMissingIsRefused) {
    const struct {
        const char* label;
        std::string text;
        // Empty means the set must be accepted; bstar is compared only then.
        const char* error;
        double bstar;
    } cases[] = {
        {"CSV blank", kHeader + kRowStart + ",0.0001,0\n", "", 0.0},
        {"CSV blanks", kHeader + kRowStart + "   ,0.0001,0\n", "", 0.0},
        {"CSV given", kHeader + kRowStart + "-1.5e-5,0.0001,0\n", "", -1.5e-5},
        {"JSON null", json("null"), "", 0.0},
        {"JSON empty text", json("\"\""), "", 0.0},
        {"JSON given", json("2.5e-4"), "", 2.5e-4},
        {"JSON left out", json(""), "missing BSTAR", 0.0},
        {"XML empty element", xml("<BSTAR/>"), "", 0.0},
        {"XML blank element", xml("<BSTAR>  </BSTAR>"), "", 0.0},
        {"XML left out", xml(""), "missing BSTAR", 0.0},
        {"XML unreadable", xml("<BSTAR>x</BSTAR>"), "unreadable BSTAR \"x\"", 0.0},
    };
    for (const auto& c : cases) {
        const ElementDocument doc = read_element_text(c.text);
        // A refused set is reported in its own Error: the document's stays empty and the set is
        // still listed, which makes Sets[0] valid below.
        ASSERT_EQ(doc.Error, "") << c.label;
        ASSERT_EQ(doc.Sets.size(), 1u) << c.label;
        EXPECT_EQ(doc.Sets[0].Error, c.error) << c.label;
        if (*c.error == '\0') {
            // Exact equality: the parsed number must be the same double as the literal in the
            // table.
            EXPECT_EQ(doc.Sets[0].Fields.BStar, c.bstar) << c.label;
            EXPECT_EQ(doc.Sets[0].Fields.MeanMotion, 15.5) << c.label;
        }
    }
}

}  // namespace
