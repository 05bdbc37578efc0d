#include "graphics/font.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

// Each drawn glyph as its points "x,y", "|" lifting the pen; the accented letters follow them. The widths (largest x) follow the label width
// table: i . : 0; l 1 t k iota and the degree sign 2; f h j n o r y beta theta 3; mu 5; the deep-sky
// mark 6; all others 4.
constexpr std::array<std::string_view, kGlyphCount - 20> kGlyphs = {
    // A..Z
    "0,0 0,5 1,6 3,6 4,5 4,0 4,3 0,3",
    "0,0 0,6 3,6 4,5 4,4 3,3 0,3 | 3,3 4,2 4,1 3,0 0,0",
    "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1",
    "0,0 0,6 3,6 4,5 4,1 3,0 0,0",
    "4,0 0,0 0,6 4,6 | 0,3 3,3",
    "0,0 0,6 4,6 | 0,3 3,3",
    "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2,3",
    "0,0 0,6 | 4,0 4,6 | 0,3 4,3",
    "0,0 4,0 | 2,0 2,6 | 0,6 4,6",
    "0,1 1,0 3,0 4,1 4,6 | 2,6 4,6",
    "0,0 0,6 | 4,6 0,2 | 1,3 4,0",
    "0,6 0,0 4,0",
    "0,0 0,6 2,3 4,6 4,0",
    "0,0 0,6 4,0 4,6",
    "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0",
    "0,0 0,6 3,6 4,5 4,4 3,3 0,3",
    "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0 | 2,2 4,0",
    "0,0 0,6 3,6 4,5 4,4 3,3 0,3 | 2,3 4,0",
    "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1",
    "0,6 4,6 | 2,6 2,0",
    "0,6 0,1 1,0 3,0 4,1 4,6",
    "0,6 2,0 4,6",
    "0,6 1,0 2,3 3,0 4,6",
    "0,0 4,6 | 0,6 4,0",
    "0,6 2,3 4,6 | 2,3 2,0",
    "0,6 4,6 0,0 4,0",
    // a..z
    "4,4 4,0 | 4,3 3,4 1,4 0,3 0,1 1,0 3,0 4,1",
    "0,6 0,0 | 0,3 1,4 3,4 4,3 4,1 3,0 1,0 0,1",
    "4,3 3,4 1,4 0,3 0,1 1,0 3,0 4,1",
    "4,6 4,0 | 4,3 3,4 1,4 0,3 0,1 1,0 3,0 4,1",
    "0,2 4,2 4,3 3,4 1,4 0,3 0,1 1,0 4,0",
    "1,0 1,5 2,6 3,6 | 0,4 2,4",
    "4,4 4,-1 3,-2 1,-2 0,-1 | 4,3 3,4 1,4 0,3 0,1 1,0 3,0 4,1",
    "0,6 0,0 | 0,3 1,4 2,4 3,3 3,0",
    "0,0 0,4 | 0,6 0,6",
    "3,4 3,-1 2,-2 1,-2 0,-1 | 3,6 3,6",
    "0,6 0,0 | 2,4 0,2 | 1,3 2,0",
    "0,6 1,6 1,1 2,0",
    "0,0 0,4 | 0,3 1,4 2,3 3,4 4,3 4,0 | 2,3 2,0",
    "0,0 0,4 | 0,3 1,4 2,4 3,3 3,0",
    "1,0 0,1 0,3 1,4 2,4 3,3 3,1 2,0 1,0",
    "0,4 0,-2 | 0,3 1,4 3,4 4,3 4,1 3,0 1,0 0,1",
    "4,4 4,-2 | 4,3 3,4 1,4 0,3 0,1 1,0 3,0 4,1",
    "0,0 0,4 | 0,2 2,4 3,4",
    "4,4 1,4 0,3 1,2 3,2 4,1 3,0 0,0",
    "1,6 1,1 2,0 | 0,4 2,4",
    "0,4 0,1 1,0 3,0 4,1 | 4,4 4,0",
    "0,4 2,0 4,4",
    "0,4 1,0 2,2 3,0 4,4",
    "0,0 4,4 | 0,4 4,0",
    "0,4 0,1 1,0 3,0 | 3,4 3,-1 2,-2 0,-2",
    "0,4 4,4 0,0 4,0",
    // 0..9
    "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0",
    "0,5 1,6 1,0 | 0,0 2,0",
    "0,5 1,6 3,6 4,5 4,4 0,0 4,0",
    "0,5 1,6 3,6 4,5 4,4 3,3 1,3 | 3,3 4,2 4,1 3,0 1,0 0,1",
    "3,0 3,6 0,2 4,2",
    "4,6 0,6 0,3 3,3 4,2 4,1 3,0 1,0 0,1",
    "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,2 3,3 0,3",
    "0,6 4,6 1,0",
    "1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3 1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3",
    "4,3 1,3 0,4 0,5 1,6 3,6 4,5 4,1 3,0 1,0 0,1",
    // / # \ + - . = :
    "0,0 4,6",
    "1,0 1,6 | 3,0 3,6 | 0,2 4,2 | 0,4 4,4",
    "0,6 4,0",
    "0,3 4,3 | 2,1 2,5",
    "0,3 4,3",
    "0,0 0,0",
    "0,2 4,2 | 0,4 4,4",
    "0,1 0,1 | 0,4 0,4",
    // degree sign
    "0,4 0,6 2,6 2,4 0,4",
    // alpha .. omega
    "4,0 3,1 3,3 2,4 1,4 0,3 0,1 1,0 2,0 3,1 | 3,3 4,4",
    "0,-2 0,5 1,6 2,6 3,5 3,4 2,3 1,3 | 2,3 3,2 3,1 2,0 1,0 0,1",
    "0,3 1,4 2,1 2,-2 | 2,1 4,4",
    "4,6 1,6 0,5 3,3 4,2 4,1 3,0 1,0 0,1 0,2 1,3 3,3",
    "4,4 1,4 0,3 1,2 0,1 1,0 4,0 | 1,2 3,2",
    "1,6 4,6 0,2 0,1 1,0 3,0 4,-1 3,-2",
    "0,4 1,4 1,0 | 1,3 2,4 3,4 4,3 4,-2",
    "1,0 0,1 0,5 1,6 2,6 3,5 3,1 2,0 1,0 | 0,3 3,3",
    "0,4 1,4 1,1 2,0",
    "0,0 0,4 | 3,4 0,2 | 1,2 4,0",
    "0,6 1,6 4,0 | 2,4 0,0",
    "0,-2 0,4 | 0,1 1,0 3,0 4,1 | 4,4 4,1 5,0",
    "0,4 1,4 2,0 4,3 4,4",
    "1,6 4,6 | 3,6 1,5 1,4 3,3 | 3,3 1,3 0,2 0,1 1,0 3,0 4,-1 3,-2",
    "1,0 0,1 0,3 1,4 3,4 4,3 4,1 3,0 1,0",
    "0,4 4,4 | 1,4 1,0 | 3,4 3,0",
    "0,-2 0,3 1,4 3,4 4,3 4,1 3,0 1,0 0,1",
    "4,4 1,4 0,3 0,1 1,0 3,0 4,1 4,2 3,4",
    "0,4 4,4 | 2,4 2,1 3,0",
    "0,4 0,1 1,0 3,0 4,1 4,4",
    "2,-2 2,5 | 1,4 0,3 0,1 1,0 3,0 4,1 4,3 3,4 1,4",
    "0,4 4,-2 | 0,-2 4,4",
    "2,-2 2,5 | 0,4 0,1 1,0 3,0 4,1 4,4",
    "1,4 0,3 0,1 1,0 2,1 3,0 4,1 4,3 3,4 | 2,1 2,2",
    // deep-sky mark: eight short dashes pointing at (3, 0), from radius 3 inwards
    "6,0 5,0 | 5,2 4,1 | 3,3 3,2 | 1,2 2,1 | 0,0 1,0 | 1,-2 2,-1 | 3,-3 3,-2 | 5,-2 4,-1",
    // , _ ( ) % ' " ! ? & @ [ ]
    "1,1 1,0 0,-1",
    "0,-1 4,-1",
    "2,7 0,5 0,1 2,-1",
    "0,7 2,5 2,1 0,-1",
    "0,0 4,6 | 0,6 0,5 1,5 1,6 0,6 | 3,0 3,1 4,1 4,0 3,0",
    "0,6 0,4",
    "0,6 0,4 | 2,6 2,4",
    "0,6 0,2 | 0,0 0,0",
    "0,5 1,6 3,6 4,5 4,4 2,2 2,1 | 2,0 2,0",
    "4,0 1,4 1,5 2,6 3,5 3,4 0,2 0,1 1,0 2,0 4,2",
    "3,2 3,4 1,4 1,2 3,2 4,3 4,5 3,6 1,6 0,5 0,1 1,0 4,0",
    "2,7 0,7 0,-1 2,-1",
    "0,7 2,7 2,-1 0,-1",
    // placeholder of a character without a glyph: a crossed box
    "0,0 0,6 4,6 4,0 0,0 4,6",
};

// The accented Latin letters: a base glyph of the table above and the strokes of its mark. Marks over
// capitals stand two units higher than over lower-case letters.
struct Composite {
    char32_t code;
    char base;
    std::string_view mark;
};
constexpr std::array<Composite, 20> kComposites = {{
    {U'\u00E4', 'a', "1,5 1,5 | 3,5 3,5"}, {U'\u00F6', 'o', "1,5 1,5 | 2,5 2,5"},
    {U'\u00FC', 'u', "1,5 1,5 | 3,5 3,5"}, {U'\u00E9', 'e', "1,5 3,6"},
    {U'\u00E8', 'e', "1,6 3,5"},           {U'\u00E0', 'a', "1,6 3,5"},
    {U'\u00E7', 'c', "2,0 2,-1 1,-2"},     {U'\u00F1', 'n', "0,5 1,6 2,5 3,6"},
    {U'\u00F8', 'o', "0,0 3,4"},           {U'\u00E5', 'a', "1,6 2,7 3,6 2,5 1,6"},
    {U'\u00C4', 'A', "1,7 1,7 | 3,7 3,7"}, {U'\u00D6', 'O', "1,7 1,7 | 3,7 3,7"},
    {U'\u00DC', 'U', "1,7 1,7 | 3,7 3,7"}, {U'\u00C9', 'E', "1,7 3,8"},
    {U'\u00C8', 'E', "1,8 3,7"},           {U'\u00C0', 'A', "1,8 3,7"},
    {U'\u00C7', 'C', "2,0 2,-1 1,-2"},     {U'\u00D1', 'N', "0,7 1,8 3,7 4,8"},
    {U'\u00D8', 'O', "0,0 4,6"},           {U'\u00C5', 'A', "1,7 2,8 3,7 2,6 1,7"},
}};
constexpr int kPunctuationFirst = 96;
constexpr std::string_view kPunctuation = ",_()%'\"!?&@[]";
constexpr int kCompositeFirst = kPunctuationFirst + static_cast<int>(kPunctuation.size()) + 1;
static_assert(kCompositeFirst + static_cast<int>(kComposites.size()) == kGlyphCount);
static_assert(kGlyphs.size() + kComposites.size() == kGlyphCount);

// The code page 437 characters 128..255, for bytes of old PC-character text that are not a code of the
// map's own (Greek letters, degree sign, deep-sky mark).
constexpr std::array<char32_t, 128> kCp437High = {
    0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,   0xEF,   0xEE,
    0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,   0xFB,   0xF9,   0xFF,   0xD6,
    0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,   0xED,   0xF3,   0xFA,   0xF1,   0xD1,   0xAA,
    0xBA,   0xBF,   0x2310, 0xAC,   0xBD,   0xBC,   0xA1,   0xAB,   0xBB,   0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x3B1,  0xDF,   0x393,  0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,
    0x3A6,  0x398,  0x3A9,  0x3B4,  0x221E, 0x3C6,  0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320,
    0x2321, 0xF7,   0x2248, 0xB0,   0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0};

constexpr int kMaxPoints = 2048;

struct FontTable {
    int16_t index[kGlyphCount + 1];
    int16_t x[kMaxPoints];
    int16_t y[kMaxPoints];
    int16_t width[kGlyphCount];
};

// The points of a glyph's source text, "x,y" pairs and "|" lifts, appended to the table.
void add_points(FontTable& t, int& n, int g, std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ') {
            ++i;
        } else if (s[i] == '|') {
            t.x[n] = -1;
            t.y[n] = -1;
            ++n;
            ++i;
        } else {
            char* end = nullptr;
            const long px = std::strtol(s.data() + i, &end, 10);
            const long py = std::strtol(end + 1, &end, 10);
            i = static_cast<std::size_t>(end - s.data());
            t.x[n] = static_cast<int16_t>(px);
            t.y[n] = static_cast<int16_t>(py);
            if (px > t.width[g]) t.width[g] = static_cast<int16_t>(px);
            ++n;
        }
    }
}

FontTable build() {
    FontTable t{};
    int n = 0;
    for (int g = 0; g < kGlyphCount; ++g) {
        t.index[g] = static_cast<int16_t>(n);
        t.width[g] = 0;
        if (g < static_cast<int>(kGlyphs.size())) {
            add_points(t, n, g, kGlyphs[g]);
        } else {
            const Composite& c = kComposites[static_cast<std::size_t>(g - kCompositeFirst)];
            add_points(t, n, g, kGlyphs[static_cast<std::size_t>(glyph_of(static_cast<unsigned char>(c.base)))]);
            t.x[n] = -1;
            t.y[n] = -1;
            ++n;
            add_points(t, n, g, c.mark);
        }
    }
    t.index[kGlyphCount] = static_cast<int16_t>(n);
    return t;
}

const FontTable& font() {
    static const FontTable t = build();
    return t;
}

}  // namespace

const int16_t* font_index() { return font().index; }
const int16_t* font_x() { return font().x; }
const int16_t* font_y() { return font().y; }

int glyph_width(int glyph) { return (glyph >= 0 && glyph < kGlyphCount) ? font().width[glyph] : 0; }

int glyph_of(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return 26 + (c - 'a');
    if (c >= '0' && c <= '9') return 52 + (c - '0');
    constexpr std::string_view kMarks = "/#\\+-.=:";
    const std::size_t p = kMarks.find(static_cast<char>(c));
    if (p != std::string_view::npos) return 62 + static_cast<int>(p);
    const std::size_t q = kPunctuation.find(static_cast<char>(c));
    if (c != 0 && q != std::string_view::npos) return kPunctuationFirst + static_cast<int>(q);
    if (c == 248) return 70;
    if (c >= 129 && c <= 152) return 71 + (c - 129);
    if (c == 249) return 95;
    return -1;
}

char32_t next_label_char(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        cp = b & 0x07;
    }
    if (extra > 0 && pos + static_cast<std::size_t>(extra) < text.size()) {
        bool valid = true;
        char32_t v = cp;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = byte(pos + static_cast<std::size_t>(k));
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            v = (v << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (valid && v >= least && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
            pos += static_cast<std::size_t>(extra) + 1;
            return v;
        }
    }
    ++pos;
    if (b < 128) return b;
    if ((b >= 129 && b <= 152) || b == 248 || b == 249) return kMapCodeBase + b;
    return kCp437High[b - 128];
}

int glyph_of_char(char32_t c) {
    if (c < 128) return glyph_of(static_cast<unsigned char>(c));
    if (c >= kMapCodeBase && c < kMapCodeBase + 256) return glyph_of(static_cast<unsigned char>(c - kMapCodeBase));
    if (c == 0xB0) return 70;
    // Greek small letters alpha..omega without the final sigma.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return 71 + static_cast<int>(c - 0x3B1) - (c > 0x3C2 ? 1 : 0);
    for (std::size_t i = 0; i < kComposites.size(); ++i) {
        if (kComposites[i].code == c) return kCompositeFirst + static_cast<int>(i);
    }
    return -1;
}

int placeholder_glyph() { return kCompositeFirst - 1; }
