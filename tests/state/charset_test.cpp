// The PC character set and UTF-8: lines of text files are read as UTF-8 when they are, else as PC bytes.
#include "state/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Charset, TextLinesReadAsUtf8OrAsPcBytes) {
    struct Case {
        const char* bytes;
        const char* pc;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"Z\xC3\xBCrich 12\xC2\xB0", "Z\x81rich 12\xF8"},  // UTF-8 u-umlaut and degree sign
        {"Z\x81rich", "Z\x81rich"},                        // PC bytes: not UTF-8, kept
        {"\xE2\x95\x94\xCE\xB1", "\xC9\xE0"},              // box corner and alpha of the PC set
        {"\xE2\x82\xAC 5", "? 5"},                         // the euro sign has no PC code
        {"\xC0\xAF", "\xC0\xAF"},                          // an overlong "/" is not UTF-8
        {"caf\xC3", "caf\xC3"},                            // a sequence cut off at the end
        {"\xED\xA0\x80", "\xED\xA0\x80"},                  // a surrogate is not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(text_line_to_pc(c.bytes), c.pc) << c.bytes;
}

TEST(Charset, EveryPcCodeGoesToUtf8AndBack) {
    for (int code = 1; code < 256; ++code) {
        const std::string pc(1, static_cast<char>(code));
        EXPECT_EQ(unicode_to_pc(pc_to_unicode(static_cast<uint8_t>(code))), code);
        if (code >= 128) {
            EXPECT_EQ(text_line_to_pc(pc_to_utf8(pc)), pc) << code;
        }
    }
    EXPECT_EQ(pc_to_utf8("\xF8"), "\xC2\xB0");
}

}  // namespace
