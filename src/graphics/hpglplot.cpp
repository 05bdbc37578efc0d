// HP-GL plot file. Each write is one record whose first character is a control character that is not
// written: ' ' starts a new line (CR LF before the text, except for the file's first record), '&'
// continues the line, an empty record is a bare line break. Commands are not always closed with ";":
// "PA" ends where the next mnemonic begins.
#include "graphics/hpglplot.h"
#include "graphics/plotfile.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "state/console.h"
#include "state/fixedtext.h"
#include "state/numfmt.h"

namespace {

constexpr char kEtx = 3;

// Coordinate pairs written since the last periodic line break; kept across plots.
int16_t g_pairs = 0;

// A coordinate in Zw; a value outside the field is written as a plain signed number, which an HP-GL
// reader takes just as well, rather than as asterisks.
std::string coord(long long v, int w) {
    std::string z = format_z(v, w);
    return z[0] == '*' ? std::to_string(v) : z;
}

// A short number: at most two decimals, no trailing zeros, no zero before the point (".5", "-.25", "1").
std::string short_num(double v) {
    std::string s = format_f(v, 12, 2);
    s.erase(0, s.find_first_not_of(' '));
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s.empty() || s == "-" ? "0" : s;
}

bool integral(double v) { return std::fabs(v - std::round(v)) < 1e-9; }

class HpglPlot final : public PlotDevice {
public:
    explicit HpglPlot(const std::string& path) : file_(path) {
        std::string r = " ";
        r += static_cast<char>(kEsc);
        r += ".(;";
        r += static_cast<char>(kEsc);
        r += ".I81;;17:";
        r += static_cast<char>(kEsc);
        r += ".N;19:IN;SC;PU;SP1;FT3,1,0;LT;";
        record(r);
    }

    bool finish() override {
        record("&PUPA0,0;SP;");
        return file_.close();
    }
    const char* failure() const override { return file_.failure(); }

protected:
    void lift() override { record("&PU"); }
    void lower() override { record("&PD"); }

    void go(int32_t ix, int32_t iy) override {
        record("&PA" + coord(ix, ix < 10000 ? 4 : 5) + "," + coord(iy, 4));
        if (++g_pairs >= 100) {
            record("");
            g_pairs = 0;
        }
    }

    void select(int16_t pen) override { record(" SP" + format_i(pen, 1) + ";"); }
    void width(float mm) override { record(" PT" + format_f(mm, 4, 1) + ";"); }

    void size(float w, float h) override {
        record(" SI" + format_f(w, 3, 1) + "," + format_f(h, 3, 2) + ";");
        sized_ = true;
        w_ = w;
        h_ = h;
    }

    void clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        record(" IW" + coord(x1, 4) + "," + coord(y1, 4) + "," + coord(x2, 4) + "," + coord(y2, 4));
    }
    void unclip() override { record(" IW"); }

    void disc(int32_t ix, int32_t iy, int32_t r, bool fill) override {
        record(" PA" + coord(ix, 4) + "," + coord(iy, 4) + ";CI" + coord(r, 4) + ";");
        if (fill) record("&WG" + coord(r, 4) + ",0,360;");
    }

    void ring(int32_t r) override { record("&CI" + std::to_string(r) + ";"); }

    void text(const PlotLabel& l) override;

private:
    void record(std::string_view rec);
    void label_records(const PlotLabel& l, const std::string& t);

    PlotFile file_;
    bool any_record_ = false;  // the file's first record starts without a line break
    bool sized_ = false;       // a character size was written
    float w_ = 0, h_ = 0;
};

void HpglPlot::record(std::string_view rec) {
    std::string out;
    if (rec.empty()) {
        out = "\r\n";
    } else {
        if (rec[0] != '&' && any_record_) out = "\r\n";
        out.append(rec.substr(1));
    }
    any_record_ = true;
    file_.write(out);
}

// The plotter has no Greek letters: each is drawn as its stroke glyph at its character cell and a blank
// is written in its place. Then the pen moves to the label, and the label records follow.
void HpglPlot::text(const PlotLabel& l) {
    std::string t(trim_right(l.text));
    // A control character would end the label (ETX) or reach the plotter as a command: each is
    // written as a visible '?' in its cell.
    for (char& ch : t)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = '?';
    bool greek = false;
    for (unsigned char u : t) greek = greek || (u >= 129 && u <= 152);
    if (greek) {
        const LabelPlace p = place_label(l);
        for (std::size_t i = 0; i < t.size(); ++i) {
            const unsigned char u = static_cast<unsigned char>(t[i]);
            if (u < 129 || u > 152) continue;
            const double at = static_cast<double>(i) * p.cell;
            symbol(static_cast<int16_t>(u - 128), static_cast<int32_t>(nint(p.start_x + at * p.dir_x)),
                   static_cast<int32_t>(nint(p.start_y + at * p.dir_y)));
            t[i] = ' ';
        }
        t.resize(trim_right(t).size());
    }
    if (l.move) move(l.x, l.y);
    if (t.empty()) return;
    if (sized_ && (l.width != w_ || l.height != h_)) size(l.width, l.height);
    label_records(l, t);
}

// The record forms by role: names and captions upright at the pen, moved back to centre or end on it;
// track labels along their direction, a cell clear of the pen; grid numbers with their offset. Any
// other label is written in the general form.
void HpglPlot::label_records(const PlotLabel& l, const std::string& t) {
    // A degree sign ends one piece of text; the small raised "o" follows it.
    std::vector<std::string> pieces{""};
    for (char ch : t) {
        if (static_cast<unsigned char>(ch) == 248) pieces.emplace_back();
        else pieces.back() += ch;
    }
    const int n = static_cast<int>(t.size()) - static_cast<int>(pieces.size() - 1);
    const double a = l.align == LabelAlign::Start ? 0.0 : l.align == LabelAlign::Centre ? 0.5 : 1.0;
    const double cps = l.spaces - a * n;
    const std::string& first = pieces[0];
    const bool upright = l.run == -1.0 && l.rise == 0.0;
    const bool plain = upright && l.spaces == 0.0 && l.lines == 0.0;
    if ((l.role == LabelRole::Caption || l.role == LabelRole::Name) && plain) {
        if (l.align == LabelAlign::Start) {
            record(" DR-1.0,0;LB" + first + kEtx);
        } else {
            const double back = -cps;
            record(" DR-1.0,0;");
            record("&CP-" + format_f(back, back < 10 ? 3 : 4, 1) + ",0;LB" + first + kEtx);
        }
    } else if (l.role == LabelRole::GridNumber && upright) {
        record(" DR-1,0;CP");
        record("&" + (cps < 0 ? "-" + format_f(-cps, 3, 1) : short_num(cps)) + "," + short_num(l.lines));
        record("&;LB" + first + kEtx);
    } else {
        const std::string x = l.role == LabelRole::Track && integral(cps)
                                  ? std::to_string(static_cast<long long>(std::round(cps)))
                                  : short_num(cps);
        record(" DR" + format_f(l.run, 8, 5) + "," + format_f(l.rise, 8, 5) + ";CP" + x + "," + short_num(l.lines) +
               ";LB" + first + kEtx);
    }
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        record(std::string("&CP-.2,.4;LBo") + kEtx);
        if (i + 1 < pieces.size() || !pieces[i].empty()) record("&CP0,-.4;LB" + pieces[i] + kEtx);
    }
}

}  // namespace

std::unique_ptr<PlotDevice> open_hpgl_plot(const std::string& path) { return std::make_unique<HpglPlot>(path); }
