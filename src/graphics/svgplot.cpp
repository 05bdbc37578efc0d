#include "graphics/plotfile.h"
#include "graphics/svgplot.h"

#include <cstdio>
#include <string_view>

#include "graphics/vectorpage.h"

namespace {

// Text for XML character data and attribute values: the five markup characters as entities.
std::string xml_escaped(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// A length in page units, to a tenth.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s == "-0" ? "0" : s;
}

std::string colour(const PenRgb& p) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", p.red, p.green, p.blue);
    return buf;
}

class SvgPlot final : public VectorPage {
public:
    explicit SvgPlot(const std::string& path) : file_(path) {
        const Paper paper = plot_paper();
        const PageLayout l = page_layout();
        char transform[96];
        std::snprintf(transform, sizeof transform, "translate(%.2f %.2f) scale(%.6f)", l.dx, l.dy, l.scale);
        write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
              "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
              "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
              num(paper.width_mm) + "mm\" height=\"" + num(paper.height_mm) + "mm\" viewBox=\"0 0 " + num(l.paper_w) +
              " " + num(l.paper_h) +
              "\">\n"
              "<rect x=\"0\" y=\"0\" width=\"" +
              num(l.paper_w) + "\" height=\"" + num(l.paper_h) +
              "\" fill=\"#ffffff\"/>\n"
              "<g transform=\"" +
              transform +
              "\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
              "font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n");
    }

    bool finish() override {
        flush();
        while (groups_ > 0) clip_end();
        write("</g>\n</svg>\n");
        return file_.close();
    }
    const char* failure() const override { return file_.failure(); }

protected:
    void stroke(const std::vector<Point>& points) override {
        std::string d = "M" + num(points[0].x) + " " + num(points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) d += "L" + num(points[i].x) + " " + num(points[i].y);
        write("<path d=\"" + d + "\" stroke=\"" + colour(style().pen) + "\" stroke-width=\"" + num(style().width) +
              "\"/>\n");
    }

    void round(Point c, double r, bool fill) override {
        const std::string ink = colour(style().pen);
        write("<circle cx=\"" + num(c.x) + "\" cy=\"" + num(c.y) + "\" r=\"" + num(r) + "\"" +
              (fill ? " fill=\"" + ink + "\"" : std::string()) + " stroke=\"" + ink + "\" stroke-width=\"" +
              num(style().width) + "\"/>\n");
    }

    void words(const std::string& utf8, Point at, double angle, double em, LabelAlign align) override {
        const char* anchor = align == LabelAlign::Start ? "start" : align == LabelAlign::Centre ? "middle" : "end";
        std::string e = "<text x=\"" + num(at.x) + "\" y=\"" + num(at.y) + "\" font-size=\"" + num(em) +
                        "\" text-anchor=\"" + anchor + "\" fill=\"" + colour(style().pen) + "\"";
        if (angle > 0.05 || angle < -0.05)
            e += " transform=\"rotate(" + num(angle) + " " + num(at.x) + " " + num(at.y) + ")\"";
        write(e + " xml:space=\"preserve\">" + xml_escaped(utf8) + "</text>\n");
    }

    void clip_to(double x, double y, double w, double h) override {
        const std::string id = "window" + std::to_string(++clips_);
        write("<clipPath id=\"" + id + "\"><rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) +
              "\" height=\"" + num(h) + "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n");
        ++groups_;
    }

    void clip_end() override {
        if (groups_ == 0) return;
        write("</g>\n");
        --groups_;
    }

private:
    void write(const std::string& s) { file_.write(s); }

    PlotFile file_;
    int clips_ = 0, groups_ = 0;
};

}  // namespace

std::unique_ptr<PlotDevice> open_svg_plot(const std::string& path) { return std::make_unique<SvgPlot>(path); }
