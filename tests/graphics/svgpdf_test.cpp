// The SVG and PDF plot files written through the pen layer: the page, pens, shapes, clip and label
// text and placement of the SVG document; the PDF's page and text; a second map replacing the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../common/run_program.h"
#include "graphics/pen.h"
#include "plotfile_helpers.h"
#include "state/colours.h"
#include "state/settings.h"

namespace {

std::string with_ext(const std::string& name, const std::string& ext) {
    const std::string p = plot_path(name);
    return p.substr(0, p.size() - 4) + ext;
}

// A little map: the frame in pen 2, a clipped line, a filled and an open circle, labels.
void draw_little_map(const std::string& path, const std::string& title) {
    PLOTFILE.HPGLFile = path;
    INITIALIZELASER();
    PENTHICK(1.0f);
    PENCOLOR(2);
    MOVEPEN(450, 200);
    PENDOWN();
    MOVEPEN(9570, 200);
    PENUP();
    PENTHICK(0.3f);
    PENCOLOR(1);
    WINDOW(450, 200, 9570, 7325);
    SETSIZE(0.10f, 0.16f);
    MOVEPEN(100, 3000);
    PENDOWN();
    MOVEPEN(5000, 3000);
    PENUP();
    pen_circle(6000, 4000, {30, 0.0}, Fill::Solid);
    pen_circle(7000, 4000, {40, 0.0}, Fill::Outline);
    MOVEPEN(5000, 3000);
    CENTERLABEL("Vega");
    MOVEPEN(4000, 5000);
    TILTLABEL("ISS", -0.70711, -0.70711, false);
    MOVEPEN(3000, 6000);
    PRINTLABEL("\x81 <M&M's \"Ori\"> 30\xf8");
    WINDOWOFF();
    MOVEPEN(9570, 7875);
    PRINTLABEL(title, LabelRole::Caption);
    CLOSELASER();
}

}  // namespace

TEST(SvgPlotFile, PagePensShapesAndLabels) {
    const std::string path = with_ext("page", ".svg");
    draw_little_map(path, "Title");
    const std::string svg = read_all(path);
    // The upright 11 x 8.5 inch page in plot units, white.
    EXPECT_NE(svg.find("width=\"279.4mm\" height=\"215.9mm\" viewBox=\"0 0 11000 8500\""), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"11000\" height=\"8500\" fill=\"#ffffff\"/>"), std::string::npos);
    // Page x = 10500 - ix, y = 600 + iy; pen 2 red, 1 mm = 40 units; pen 1 black, 0.3 mm.
    EXPECT_NE(svg.find("<path d=\"M10050 800L930 800\" stroke=\"#c00000\" stroke-width=\"40\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<clipPath id=\"window1\"><rect x=\"930\" y=\"800\" width=\"9120\" height=\"7125\"/></clipPath>"
                       "\n<g clip-path=\"url(#window1)\">"),
              std::string::npos);
    EXPECT_NE(svg.find("<path d=\"M10400 3600L5500 3600\" stroke=\"#000000\" stroke-width=\"12\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"4500\" cy=\"4600\" r=\"30\" fill=\"#000000\" stroke=\"#000000\""),
              std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"3500\" cy=\"4600\" r=\"40\" stroke=\"#000000\""), std::string::npos);
    // Vega centred on its point: the plotter's text (4 cells of 60 units, its ink 220 long) starts 120
    // units before it, so the ink's middle stands 10 units off; cap height 0.16 cm = 64 units.
    EXPECT_NE(svg.find("<text x=\"5490\" y=\"3600\" font-size=\"87.8\" text-anchor=\"middle\" fill=\"#000000\" "
                       "xml:space=\"preserve\">Vega</text>"),
              std::string::npos);
    // The track label starts a cell after the pen, dropped a quarter line, turned 45 degrees up the page.
    EXPECT_NE(svg.find("text-anchor=\"start\" fill=\"#000000\" transform=\"rotate(-45 "), std::string::npos);
    EXPECT_NE(svg.find(">ISS</text>"), std::string::npos);
    // Markup characters escaped, the Greek letter and the degree sign as Unicode characters.
    EXPECT_NE(svg.find(">\xce\xb1 &lt;M&amp;M&apos;s &quot;Ori&quot;&gt; 30\xc2\xb0</text>"), std::string::npos);
    // The caption after the window: outside the clip group, in pen 1.
    EXPECT_LT(svg.find("</g>\n<text"), svg.find(">Title</text>"));
    const std::string png = path + ".png", log = path + ".log";
    EXPECT_EQ(vsptest::run_program({"rsvg-convert", "-o", png, path}, log), 0) << read_all(log);
    EXPECT_EQ(read_all(log), "");
}

TEST(PdfPlotFile, OnePageWithTheLabelsAsText) {
    const std::string path = with_ext("page", ".pdf"), log = path + ".log", txt = path + ".txt";
    draw_little_map(path, "Title");
    ASSERT_EQ(vsptest::run_program({"pdfinfo", path}, log), 0) << read_all(log);
    const std::string info = read_all(log);
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       792 x 612 pts (letter)"), std::string::npos) << info;
    ASSERT_EQ(vsptest::run_program({"pdftotext", "-raw", path, txt}), 0);
    const std::string text = read_all(txt);
    // The turned track label comes out whole too.
    for (const char* label : {"Vega", "\xce\xb1 <M&M's \"Ori\"> 30\xc2\xb0", "Title", "\nISS\n"})
        EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
}

// Each map rewrites its file from the start, in every format; the extension chooses it in any case.
TEST(PlotFormats, SecondMapReplacesTheFile) {
    for (const char* ext : {".SVG", ".pdf", ".plt"}) {
        const std::string path = with_ext("again", ext);
        draw_little_map(path, "First map");
        draw_little_map(path, "Second map");
        const std::string file = read_all(path);
        if (std::string(ext) == ".SVG") {
            EXPECT_EQ(file.find("<?xml"), 0u);
            EXPECT_EQ(file.find("<?xml", 1), std::string::npos);
            EXPECT_EQ(file.find("First map"), std::string::npos);
            EXPECT_NE(file.find("Second map"), std::string::npos);
        } else if (std::string(ext) == ".pdf") {
            EXPECT_EQ(file.find("%PDF-"), 0u);
            const std::string txt = path + ".txt";
            ASSERT_EQ(vsptest::run_program({"pdftotext", path, txt}), 0);
            EXPECT_EQ(read_all(txt).find("First map"), std::string::npos);
            EXPECT_NE(read_all(txt).find("Second map"), std::string::npos);
        } else {
            EXPECT_EQ(file.find(kInitRecord), 0u);
            EXPECT_EQ(file.find(kInitRecord, 1), std::string::npos);
            EXPECT_NE(file.find("LBSecond map\x03"), std::string::npos);
        }
    }
}

namespace {

// Ink bounds "WxH+X+Y" of a picture, in pixels, from ImageMagick.
std::string ink_bounds(const std::string& png) {
    const std::string out = png + ".box";
    vsptest::run_program({"sh", "-c", "convert '" + png + "' -negate -threshold 1% -format %@ info: > '" + out + "'"});
    return read_all(out);
}

// A drawing that reaches every side of the drawing's extent: a box round it in pen 1.
void draw_extent_box(const std::string& path) {
    PLOTFILE.HPGLFile = path;
    INITIALIZELASER();
    MOVEPEN(10050, -150);
    PENDOWN();
    MOVEPEN(0, -150);
    MOVEPEN(0, 8020);
    MOVEPEN(10050, 8020);
    MOVEPEN(10050, -150);
    PENUP();
    CLOSELASER();
}

}  // namespace

// Each paper size: its size in the SVG and the PDF, landscape, and nothing drawn within 6 mm of an edge
// while the drawing still reaches to within 10 mm of the nearer pair of edges.
TEST(PlotPaper, SizesAndMargins) {
    struct Case {
        const char* name;
        const char* svgSize;
        const char* pdfSize;
        double w_mm, h_mm;
    };
    const Case cases[] = {
        {"Letter", "width=\"279.4mm\" height=\"215.9mm\"", "792 x 612 pts", 279.4, 215.9},
        {"a4", "width=\"297mm\" height=\"210mm\"", "842 x 595 pts", 297.0, 210.0},
        {"A3", "width=\"420mm\" height=\"297mm\"", "1191 x 842 pts", 420.0, 297.0},
    };
    const auto saved = PLOTSTYLE.Page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLOTSTYLE.Page = c.name;
        const std::string svg = with_ext(std::string("paper") + c.name, ".svg");
        const std::string pdf = with_ext(std::string("paper") + c.name, ".pdf");
        draw_extent_box(svg);
        draw_extent_box(pdf);
        EXPECT_NE(read_all(svg).find(c.svgSize), std::string::npos);
        const std::string log = pdf + ".log";
        ASSERT_EQ(vsptest::run_program({"pdfinfo", pdf}, log), 0);
        EXPECT_NE(read_all(log).find(c.pdfSize), std::string::npos) << read_all(log);
        // Rendered at 10 pixels per millimetre (254 dpi).
        const std::string spng = svg + ".png", ppng = pdf + "-r";
        ASSERT_EQ(vsptest::run_program({"rsvg-convert", "-d", "254", "-p", "254", "-b", "white", "-o", spng, svg}), 0);
        ASSERT_EQ(vsptest::run_program({"pdftoppm", "-r", "254", "-png", "-singlefile", pdf, ppng}), 0);
        for (const std::string& png : {spng, ppng + ".png"}) {
            int w = 0, h = 0, x = 0, y = 0;
            ASSERT_EQ(std::sscanf(ink_bounds(png).c_str(), "%dx%d+%d+%d", &w, &h, &x, &y), 4) << png;
            const double W = c.w_mm * 10, H = c.h_mm * 10;
            EXPECT_GE(x, 60) << png;
            EXPECT_GE(y, 60) << png;
            EXPECT_LE(x + w, W - 60) << png;
            EXPECT_LE(y + h, H - 60) << png;
            EXPECT_TRUE(y < 100 || x < 100) << png;
        }
    }
    PLOTSTYLE.Page = saved;
}

// SVG and PDF draw in the colours of the screen on paper; PlotColour=Mono in the pens' (black here).
// The last of a pen and a screen colour chosen gives the colour.
TEST(PlotColours, ScreenColoursOrMono) {
    const auto saved = PLOTSTYLE.Colour;
    for (const char* mode : {"Colour", "mono"}) {
        SCOPED_TRACE(mode);
        PLOTSTYLE.Colour = mode;
        const std::string path = with_ext(std::string("colour") + mode, ".svg");
        PLOTFILE.HPGLFile = path;
        INITIALIZELASER();
        pen_ink(12);
        pen_stroke_at(1000, 1000);
        pen_line_to(2000, 1000);
        pen_ink(9);
        pen_line_to(3000, 1000);
        PENCOLOR(2);
        pen_line_to(4000, 1000);
        pen_lift();
        plot_legend({{12, "sunlit"}, {9, "in shadow"}});
        CLOSELASER();
        const std::string svg = read_all(path);
        if (std::string(mode) == "mono") {
            EXPECT_NE(svg.find("M9500 1600L8500 1600L7500 1600\" stroke=\"#000000"), std::string::npos) << svg;
            EXPECT_EQ(svg.find(">sunlit</text>"), std::string::npos) << "a legend of colours in black";
        } else {
            // The legend: each entry's words in its colour.
            EXPECT_NE(svg.find("fill=\"#dc1e1e\" xml:space=\"preserve\">sunlit</text>"), std::string::npos) << svg;
            EXPECT_NE(svg.find("fill=\"#1e50e6\" xml:space=\"preserve\">in shadow</text>"), std::string::npos) << svg;
            EXPECT_NE(svg.find("M9500 1600L8500 1600\" stroke=\"#dc1e1e"), std::string::npos) << svg;
            EXPECT_NE(svg.find("M8500 1600L7500 1600\" stroke=\"#1e50e6"), std::string::npos) << svg;
        }
        EXPECT_NE(svg.find("M7500 1600L6500 1600\" stroke=\"#c00000"), std::string::npos) << svg;
    }
    PLOTSTYLE.Colour = saved;
}
