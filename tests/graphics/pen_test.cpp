#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "graphics/pen.h"
#include "plotfile_helpers.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace {

std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = s.find("\r\n", start);
        lines.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return lines;
        start = p + 2;
    }
}

int pairs_in(const std::string& line) {
    static const std::regex pa("PA[0-9 ]{4,5},[0-9]{4}");
    return static_cast<int>(std::distance(std::sregex_iterator(line.begin(), line.end(), pa), std::sregex_iterator()));
}

}  // namespace

TEST(PlotFile, RecordTable) {
    const std::string path = plot_path("records");
    IN_FRESH_PROCESS({
        PLOTFILE.HPGLFile = path;
        INITIALIZELASER();
        PENTHICK(1.0f);
        PENCOLOR(2);
        PENUP();  // already up: nothing
        MOVEPEN(450, 200);
        PENDOWN();
        PENDOWN();
        MOVEPEN(12000, 450);
        MOVEPEN(9570, 7325);
        PENUP();
        PENUP();
        PENTHICK(0.3f);
        PENCOLOR(1);
        WINDOW(450, 200, 9570, 7325);
        SETSIZE(0.10f, 0.16f);
        SETSIZE(0.16f, 0.26f);
        SETSIZE(0.13f, 0.21f);
        pen_circle(5000, 3000, {4, 0.0}, Fill::Solid);
        pen_circle(5000, 3000, {6, 0.0}, Fill::Solid);
        pen_circle(40, 7, {3, 0.0}, Fill::Outline);
        MOVEPEN(100, 100);
        pen_circle_here(100, 100, {20, 0.0});
        WINDOWOFF();
        PRINTLABEL("   ");
        CENTERLABEL("");
        RIGHTLABEL("  ");
        TILTLABEL("    ", 1.0, 0.0, true);
        PRINTLABEL("Orion  ");
        CENTERLABEL("Ep J2000.00  Eq J2000.00");
        CENTERLABEL("Vega");
        RIGHTLABEL("Ep J2000.00");
        RIGHTLABEL("M31");
        TILTLABEL("ISS", -0.70711, 0.70711, true);
        TILTLABEL("COSMOS 1234", 1.0, 0.0, true);
        TILTLABEL("ISS  ", 0.5, -0.86603, false);
        PENCOLOR(2);
        CLOSELASER();
    });
    const std::string expected =
        "\x1b.(;\x1b.I81;;17:\x1b.N;19:IN;SC;PU;SP1;FT3,1,0;LT;"
        "\r\nPT 1.0;"
        "\r\nSP2;PA0450,0200PDPA12000,0450PA9570,7325PU"
        "\r\nPT 0.3;"
        "\r\nSP1;"
        "\r\nIW0450,0200,9570,7325"
        "\r\nSI0.1,.16;"
        "\r\nSI0.2,.26;"
        "\r\nSI0.1,.21;"
        "\r\nPA5000,3000;CI0004;"
        "\r\nPA5000,3000;CI0006;WG0006,0,360;"
        "\r\nPA0040,0007;CI0003;PA0100,0100CI20;"
        "\r\nIW"
        "\r\nDR-1.0,0;LBOrion\x03"
        "\r\nDR-1.0,0;CP-12.0,0;LBEp J2000.00  Eq J2000.00\x03"
        "\r\nDR-1.0,0;CP-2.0,0;LBVega\x03"
        "\r\nDR-1.0,0;CP-11.0,0;LBEp J2000.00\x03"
        "\r\nDR-1.0,0;CP-3.0,0;LBM31\x03"
        "\r\nDR-0.70711, 0.70711;CP-4,-.25;LBISS\x03"
        "\r\nDR 1.00000, 0.00000;CP-12,-.25;LBCOSMOS 1234\x03"
        "\r\nDR 0.50000,-0.86603;CP1,-.25;LBISS\x03"
        "\r\nSP2;PUPA0,0;SP;";
    EXPECT_EQ(read_all(path), expected);
}

// The 100th pair of a run ends its line; the count runs on into the next plot, and a new plot
// starts with the pen up whatever the last one left.
TEST(PlotFile, LineBreakEveryHundredPairsAcrossPlots) {
    const std::string first = plot_path("pairs1"), second = plot_path("pairs2");
    IN_FRESH_PROCESS({
        PLOTFILE.HPGLFile = first;
        INITIALIZELASER();
        for (int i = 0; i < 250; ++i) MOVEPEN(1000 + i, 2000);
        PENDOWN();
        CLOSELASER();
        PLOTFILE.HPGLFile = second;
        INITIALIZELASER();
        PENDOWN();
        for (int i = 0; i < 120; ++i) MOVEPEN(3000, 1000 + i);
        CLOSELASER();
    });
    const auto a = split_lines(read_all(first));
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(pairs_in(a[0]), 100);
    EXPECT_EQ(a[0].substr(a[0].size() - 11), "PA1099,2000");
    EXPECT_EQ(pairs_in(a[1]), 100);
    EXPECT_EQ(pairs_in(a[2]), 50);
    const auto b = split_lines(read_all(second));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NE(b[0].find("PDPA3000,1000"), std::string::npos);
    EXPECT_EQ(b[0].substr(b[0].size() - 11), "PA3000,1049");
    EXPECT_EQ(pairs_in(b[0]), 50);
    EXPECT_EQ(pairs_in(b[1]), 70);
}

TEST(PlotFile, SymbolsAreGlyphStrokesMirroredAboutTheOrigin) {
    const std::string path = plot_path("symbol");
    IN_FRESH_PROCESS({
        PLOTFILE.HPGLFile = path;
        INITIALIZELASER();
        PENDOWN();
        LASERSYMBOL(25, 5000, 3000);  // deep-sky mark: eight dashes
        LASERSYMBOL(0, 100, 100);     // glyph 70, the degree square
        CLOSELASER();
    });
    const auto lines = split_lines(read_all(path));
    ASSERT_EQ(lines.size(), 1u);
    const std::string& s = lines[0];
    // The pen comes up before the first point, so nothing is drawn to it.
    EXPECT_NE(s.find(";LT;PDPUPA4937,3000PDPA4947,3000PUPA4947,2979PDPA4958,2989PU"), std::string::npos);
    EXPECT_NE(s.find("PA0100,0058PDPA0100,0037PA0079,0037PA0079,0058PA0100,0058PU"), std::string::npos);
    std::size_t pd = 0;
    for (std::size_t p = s.find("PD"); p != std::string::npos; p = s.find("PD", p + 1)) ++pd;
    EXPECT_EQ(pd, 8u + 1u + 1u);
}

TEST(PlotFile, OnGraphIncludesTheFrameBounds) {
    PAGEFRAME = PageFrameRec{};
    const struct {
        int32_t x, y;
        bool in;
    } cases[] = {{450, 200, true},   {9570, 7325, true},  {449, 3000, false}, {9571, 3000, false},
                 {5000, 199, false}, {5000, 7326, false}, {5010, 3762, true}};
    for (const auto& c : cases) EXPECT_EQ(ONGRAPH(c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(PlotFile, UnwritableFileIsReportedAndDrawingGoesOn) {
    // A device under the names of the other formats, which is refused before anything is written.
    const std::string base = plot_path("full");
    const std::string full_svg = base + ".svg", full_pdf = base + ".pdf";
    for (const std::string& link : {full_svg, full_pdf}) {
        std::filesystem::remove(link);
        std::filesystem::create_symlink("/dev/full", link);
    }
    // A FIFO with no reader, which opening would wait on for ever, and a folder.
    const std::string fifo = plot_path("fifo.plt"), folder = plot_path("folder.plt");
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directories(folder);
    struct {
        std::string name, message;
    } cases[] = {
        {"/nonexistent-vsp-dir/x.plt", "Cannot create plot file /nonexistent-vsp-dir/x.plt"},
        {"/nonexistent-vsp-dir/x.svg", "Cannot create plot file /nonexistent-vsp-dir/x.svg"},
        {"/nonexistent-vsp-dir/x.pdf", "Cannot create plot file /nonexistent-vsp-dir/x.pdf"},
        {"/dev/full", "Cannot create plot file /dev/full: the name is a device"},
        {full_svg, "Cannot create plot file " + full_svg + ": the name is a device"},
        {full_pdf, "Cannot create plot file " + full_pdf + ": the name is a device"},
        {fifo, "Cannot create plot file " + fifo + ": the name is a FIFO"},
        {folder, "Cannot create plot file " + folder + ": the name is a folder"},
    };
    for (const auto& c : cases) {
        PLOTFILE.HPGLFile = c.name;
        testing::internal::CaptureStdout();
        INITIALIZELASER();
        PENDOWN();
        for (int i = 0; i < 2000; ++i) MOVEPEN(1000, 1000 + i);
        pen_circle(5000, 3000, {6, 0.0}, Fill::Solid);
        PRINTLABEL("title");
        PENUP();
        CLOSELASER();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(plot_file_open());
        EXPECT_NE(out.find(std::string("\x1b[31m") + c.message), std::string::npos) << out;
        // Said once, not for every record.
        EXPECT_EQ(out.find("plot file", out.find("plot file") + 1), std::string::npos) << out;
    }
    // The next plot to a good file works again.
    PLOTFILE.HPGLFile = plot_path("recovered");
    INITIALIZELASER();
    EXPECT_TRUE(plot_file_open());
    CLOSELASER();
    EXPECT_EQ(read_all(plot_path("recovered")).substr(0, 4), "\x1b.(;");
}

// A label given whole to the interface writes what the drawing wrote before it had one: a Greek letter
// as its stroke glyph at its cell, then the move, then the label with a blank in its place.
TEST(PlotFile, LabelOperationWritesTheRecordsOfItsRole) {
    const std::string before = plot_path("greek_old"), after = plot_path("greek_new"), forms = plot_path("forms");
    IN_FRESH_PROCESS({
        PLOTFILE.HPGLFile = before;
        INITIALIZELASER();
        SETSIZE(0.10f, 0.16f);
        LASERSYMBOL(2, 5000 + 30 * 2, 3000);
        MOVEPEN(5000, 3000);
        CENTERLABEL(" 2");
        CLOSELASER();
        PLOTFILE.HPGLFile = after;
        INITIALIZELASER();
        SETSIZE(0.10f, 0.16f);
        PlotLabel l = label_here("\x82"
                                 "2",
                                 LabelRole::Name);
        l.x = 5000;
        l.y = 3000;
        l.move = true;
        l.align = LabelAlign::Centre;
        plot_label(l);
        CLOSELASER();

        PLOTFILE.HPGLFile = forms;
        INITIALIZELASER();
        SETSIZE(0.10f, 0.16f);
        MOVEPEN(1000, 1000);
        PlotLabel g = label_here("12\xf8"
                                 "30",
                                 LabelRole::Name);  // a degree sign inside the text
        g.run = 0.0;
        g.rise = 1.0;
        g.lines = 0.5;
        plot_label(g);
        PlotLabel big = label_here("Big", LabelRole::Caption);  // its own size
        big.width = 0.2f;
        big.height = 0.3f;
        plot_label(big);
        PRINTLABEL("small");
        CLOSELASER();
    });
    EXPECT_EQ(read_all(after), read_all(before));
    EXPECT_NE(read_all(after).find("PA5000,3000\r\nDR-1.0,0;CP-1.0,0;LB 2\x03"), std::string::npos);
    EXPECT_EQ(read_all(forms).substr(kInitRecord.size()),
              "\r\nSI0.1,.16;PA1000,1000"
              "\r\nDR 0.00000, 1.00000;CP0,.5;LB12\x03"
              "CP-.2,.4;LBo\x03"
              "CP0,-.4;LB30\x03"
              "\r\nSI0.2,.30;"
              "\r\nDR-1.0,0;LBBig\x03"
              "\r\nSI0.1,.16;"
              "\r\nDR-1.0,0;LBsmall\x03"
              "PUPA0,0;SP;");
}
