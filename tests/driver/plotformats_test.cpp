// The shipped star, satellite and land maps drawn by the program into HP-GL, SVG and PDF plot files: the
// SVG renders in rsvg-convert and the PDF in pdftoppm without a complaint, each picture matches hp2xx's
// picture of the HP-GL file (turned upright), and every word of the HP-GL file's labels is text in both.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../common/plot_pictures.h"

namespace fs = std::filesystem;
using namespace vsptest;

namespace {

fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "vespra"; }

// A short scratch folder of this test program: the configuration name holds 30 characters and the
// plot-file name 40.
fs::path scratch() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "vsp%08zx", std::hash<std::string>{}(program().string() + "formats") & 0xffffffffu);
    const fs::path dir = fs::temp_directory_path() / buf;
    fs::create_directories(dir);
    return dir;
}

// Draws examples/NAME.cfg with its plot file renamed to DIR/ID.EXT, from the source tree (where the
// example's data paths lead). Returns the plot file's path.
std::string draw(const std::string& name, const std::string& id, const std::string& ext,
                 const std::string& extra = "") {
    const fs::path dir = scratch();
    const std::string plot = (dir / (id + "." + ext)).string();
    const std::string cfg = (dir / (id + ".cfg")).string();  // one name: the title line shows it
    std::istringstream in(file_text(std::string(VESPRA_SOURCE_DIR) + "/examples/" + name + ".cfg"));
    std::ofstream out(cfg);
    for (std::string line; std::getline(in, line);)
        out << (line.rfind("HPGLFile=", 0) == 0 ? "HPGLFile=" + plot : line) << "\n";
    out << extra;
    out.close();
    fs::remove(plot);
    const int rc = run_program({"env", "-C", VESPRA_SOURCE_DIR, program().string(), "--headless", cfg});
    EXPECT_EQ(rc, 0) << name << " " << ext;
    return plot;
}

// The words of a text, the degree sign and the Greek letters left out: the HP-GL file writes the one
// as a raised "o" and the others as strokes.
// Renders an SVG (rsvg-convert) or PDF (pdftoppm) file 640 pixels wide into a 1-bit PBM picture, the
// renderer's messages into log. False when the renderer fails. Any pixel darker than 90 % white is lit,
// so that a thin line shared between two pixel columns by the anti-aliasing is not lost.
bool render(const std::string& file, const std::string& pbm, const std::string& log) {
    const std::string png = pbm + ".png";
    const bool svg = file.substr(file.size() - 4) == ".svg";
    const int rc = svg ? run_program({"rsvg-convert", "-w", "640", "-o", png, file}, log)
                       : run_program({"pdftoppm", "-png", "-scale-to", "640", "-singlefile", file, pbm}, log);
    return rc == 0 && run_program({"convert", png, "-colorspace", "Gray", "-threshold", "90%", pbm}) == 0;
}

// A label as the HP-GL file holds it and the other files alike: the degree sign and the Greek letters
// left out (the HP-GL file writes the one as a raised "o" and the others as strokes), blanks collapsed.
std::string normal(std::string text) {
    static const std::regex marks("\xc2\xb0|\xce[\xb1-\xbf]|\xcf[\x80-\x89]"), blanks(" +");
    text = std::regex_replace(std::regex_replace(text, marks, " "), blanks, " ");
    const std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return a == std::string::npos ? "" : text.substr(a, b - a + 1);
}

// A label of the HP-GL file and whether it certainly shows: its reference point (the pen when the
// label begins) lies inside the clipping window, or no window is set.
struct HpglLabel {
    std::string text;
    bool shows;
};

// The labels of the HP-GL file in order (the small "o" after a number being its degree sign).
std::vector<HpglLabel> hpgl_labels(const std::string& file) {
    static const std::regex token(
        "PA(\\d+),(\\d+)|IW(\\d+),(\\d+),(\\d+),(\\d+)|IW|(CP-\\.2,\\.4;)?LB([^\\x03]*)\\x03");
    std::vector<HpglLabel> out;
    long x = 0, y = 0;
    bool window = false;
    long w[4] = {};
    for (auto it = std::sregex_iterator(file.begin(), file.end(), token); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            x = std::stol(m[1]);
            y = std::stol(m[2]);
        } else if (m[3].matched) {
            window = true;
            for (int k = 0; k < 4; ++k) w[k] = std::stol(m[3 + k]);
        } else if (m.str() == "IW") {
            window = false;
        } else if (!m[7].matched && !normal(m[8]).empty()) {
            out.push_back({normal(m[8]), !window || (w[0] <= x && x <= w[2] && w[1] <= y && y <= w[3])});
        }
    }
    return out;
}

std::map<std::string, int> svg_labels(const std::string& file) {
    static const std::regex text("<text[^>]*>([^<]*)</text>");
    std::map<std::string, int> out;
    for (auto it = std::sregex_iterator(file.begin(), file.end(), text); it != std::sregex_iterator(); ++it) {
        std::string t = (*it)[1].str();
        for (const auto& [entity, ch] :
             {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
            t = std::regex_replace(t, std::regex(entity), ch);
        ++out[normal(t)];
    }
    return out;
}

// The labels missing from an SVG file's text elements (each wanted as often as the HP-GL file has it).
std::string missing_in_svg(const std::vector<HpglLabel>& want, std::map<std::string, int> found) {
    std::string out;
    for (const HpglLabel& w : want)
        if (found[w.text]-- <= 0) out += " '" + w.text + "'";
    return out;
}

// The labels missing from a PDF file's text as pdftotext gives it in content order (-raw), looked for
// one after the other with blanks and line breaks left out: the layout mode breaks a label that runs
// diagonally into pieces on separate lines, but its characters follow each other in the content. A
// label wholly outside the clipping window is left out of the PDF, so only those that show are wanted.
std::string missing_in_pdf(const std::vector<HpglLabel>& want, const std::string& text) {
    std::string all;
    for (char c : normal(text))
        if (c != ' ' && c != '\n' && c != '\f') all += c;
    std::string out;
    std::size_t at = 0;
    for (const HpglLabel& w : want) {
        if (!w.shows) continue;
        std::string key;
        for (char c : w.text)
            if (c != ' ') key += c;
        const std::size_t p = all.find(key, at);
        if (p == std::string::npos) out += " '" + w.text + "'";
        else at = p + key.size();
    }
    return out;
}

struct Example {
    const char* name;
    const char* id;
};

const Example kExamples[] = {
    {"sky_orion", "m1"},   // star map: names, deep-sky objects, bodies
    {"sky_polar", "m2"},   // Greek letters
    {"satellites", "m3"},  // tracks with their tilted labels
    {"land", "m4"},        // a skyline, Greek letters
};

}  // namespace

TEST(PlotFormats, ShippedMapsAsSvgAndPdfMatchTheirHpglPicture) {
    for (const Example& e : kExamples) {
        const std::string plt = draw(e.name, e.id, "plt"), svg = draw(e.name, e.id, "svg"),
                          pdf = draw(e.name, e.id, "pdf");
        const std::string base = (scratch() / e.id).string(), log = base + ".log";

        ASSERT_TRUE(read_cleanly_by_hp2xx(plt, base + "-plt.pbm", log)) << e.name << "\n" << file_text(log);
        const Picture hp = turned(read_pbm(base + "-plt.pbm"));
        const Box fh = find_frame(hp);
        for (const auto& [format, file] : {std::pair{"SVG", svg}, {"PDF", pdf}}) {
            const std::string pbm = base + "-" + format + ".pbm";
            ASSERT_TRUE(render(file, pbm, log)) << e.name << " " << format << "\n" << file_text(log);
            EXPECT_EQ(file_text(log), "") << e.name << " " << format;  // no warning either
            const Picture p = read_pbm(pbm);
            ASSERT_GT(p.w, 400) << e.name << " " << format;
            const Box fp = find_frame(p);
            EXPECT_NEAR(double(fp.right - fp.left) / (fp.bottom - fp.top), 9120.0 / 7125.0, 0.02)
                << e.name << " " << format;
            const double in_hp = matched(p, fp, hp, fh, 2), from_hp = matched(hp, fh, p, fp, 2);
            EXPECT_GT(in_hp, 0.9) << e.name << " " << format;
            EXPECT_GT(from_hp, 0.9) << e.name << " " << format;
            std::printf("%s %s: %.3f of its pixels found in the HP-GL picture, %.3f the other way\n", e.name, format,
                        in_hp, from_hp);
        }

        const std::vector<HpglLabel> want = hpgl_labels(file_text(plt));
        ASSERT_GT(want.size(), 10u) << e.name;
        EXPECT_EQ(missing_in_svg(want, svg_labels(file_text(svg))), "") << e.name << " SVG";
        ASSERT_EQ(run_program({"pdftotext", "-raw", pdf, base + ".txt"}, log), 0) << e.name;
        EXPECT_EQ(missing_in_pdf(want, file_text(base + ".txt")), "") << e.name << " PDF";
    }
    // Greek letters and degree signs are characters of the SVG and PDF text, not strokes.
    const std::string polar_svg = file_text((scratch() / "m2.svg").string());
    EXPECT_NE(polar_svg.find(">\xce\xb1 UMi<"), std::string::npos);  // alpha UMi, the pole star
    EXPECT_NE(polar_svg.find(">80\xc2\xb0<"), std::string::npos);
    EXPECT_NE(file_text((scratch() / "m2.txt").string()).find("\xce\xb1 UMi"), std::string::npos);
}

// The pictures of different maps do not match: the comparison tells them apart.
TEST(PlotFormats, ComparisonTellsMapsApart) {
    const std::string a = draw("sky_orion", "d1", "svg"), b = draw("sky_polar", "d2", "plt");
    const std::string base = (scratch() / "d").string();
    ASSERT_TRUE(render(a, base + "1.pbm", base + ".log"));
    ASSERT_TRUE(read_cleanly_by_hp2xx(b, base + "2.pbm", base + ".log"));
    const Picture p = read_pbm(base + "1.pbm"), hp = turned(read_pbm(base + "2.pbm"));
    const double share = matched(p, find_frame(p), hp, find_frame(hp), 2);
    EXPECT_LT(share, 0.6);
    std::printf("%.3f of the Orion SVG's pixels found in the polar map's HP-GL picture\n", share);
}

// The satellite passes on A4 paper: the SVG's tracks in two colours, sunlit and shadowed, neither the
// grid's; the page 297 x 210 mm (842 x 595 pt as PDF) and nothing drawn within 6 mm of its edges.
TEST(PlotFormats, SatellitePassesInColourOnA4) {
    const std::string svg = draw("satellites", "sata4", "svg", "PageSize=A4\n");
    const std::string text = file_text(svg);
    EXPECT_NE(text.find("width=\"297mm\" height=\"210mm\""), std::string::npos);
    std::map<std::string, int> strokes;
    const std::regex path("<path d=\"[^\"]*\" stroke=\"(#[0-9a-f]{6})\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator(); ++it)
        ++strokes[(*it)[1].str()];
    const std::string sunlit = "#dc1e1e", shadow = "#1e50e6", grid = "#008caa";
    EXPECT_GT(strokes[sunlit], 0);
    EXPECT_GT(strokes[shadow], 0);
    EXPECT_GT(strokes[grid], 0);
    const std::string pdf = draw("satellites", "sata4", "pdf", "PageSize=A4\n");
    const std::string log = pdf + ".log";
    ASSERT_EQ(run_program({"pdfinfo", pdf}, log), 0);
    EXPECT_NE(file_text(log).find("842 x 595 pts"), std::string::npos) << file_text(log);
    // At 5 pixels a millimetre the ink keeps 30 pixels from every edge of the 1485 x 1050 page.
    const std::string spng = svg + ".png", ppng = pdf + "-r";
    ASSERT_EQ(run_program({"rsvg-convert", "-d", "127", "-p", "127", "-b", "white", "-o", spng, svg}), 0);
    ASSERT_EQ(run_program({"pdftoppm", "-r", "127", "-png", "-singlefile", pdf, ppng}), 0);
    for (const std::string& png : {spng, ppng + ".png"}) {
        const std::string box = png + ".box";
        run_program(
            {"sh", "-c", "convert '" + png + "' -negate -threshold 1% -format '%w %h %@' info: > '" + box + "'"});
        int W = 0, H = 0, w = 0, h = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(file_text(box).c_str(), "%d %d %dx%d+%d+%d", &W, &H, &w, &h, &x, &y), 6) << png;
        EXPECT_NEAR(W, 1485, 2);
        EXPECT_NEAR(H, 1050, 2);
        EXPECT_GE(x, 30) << png;
        EXPECT_GE(y, 30) << png;
        EXPECT_LE(x + w, W - 30) << png;
        EXPECT_LE(y + h, H - 30) << png;
    }
}
