#include "graphics/pdfplot.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "graphics/plotfile.h"
#include "graphics/vectorpage.h"

namespace {

// Points per plot unit: a plot unit is a thousandth of an inch.
constexpr double kPointsPerUnit = 72.0 / 1000.0;

class PdfPlot final : public VectorPage {
public:
    explicit PdfPlot(const std::string& path) : file_(path) {
        const PageLayout l = page_layout();
        surface_ = cairo_pdf_surface_create_for_stream(&PdfPlot::write, this, std::round(l.paper_w * kPointsPerUnit),
                                                       std::round(l.paper_h * kPointsPerUnit));
        cr_ = cairo_create(surface_);
        cairo_scale(cr_, kPointsPerUnit, kPointsPerUnit);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        cairo_translate(cr_, l.dx, l.dy);
        cairo_scale(cr_, l.scale, l.scale);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        check();
    }
    ~PdfPlot() override { release(); }

    bool finish() override {
        flush();
        while (clips_ > 0) clip_end();
        cairo_show_page(cr_);
        check();
        release();
        return file_.close();
    }
    const char* failure() const override { return file_.failure(); }

protected:
    void stroke(const std::vector<Point>& points) override {
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
        ink();
        cairo_stroke(cr_);
        check();
    }

    void round(Point c, double r, bool fill) override {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, c.x, c.y, r, 0, 2 * std::numbers::pi);
        ink();
        if (fill) cairo_fill_preserve(cr_);
        cairo_stroke(cr_);
        check();
    }

    void words(const std::string& utf8, Point at, double angle, double em, LabelAlign align) override {
        cairo_save(cr_);
        cairo_translate(cr_, at.x, at.y);
        cairo_rotate(cr_, angle * std::numbers::pi / 180.0);
        cairo_set_font_size(cr_, em);
        cairo_text_extents_t ext;
        cairo_text_extents(cr_, utf8.c_str(), &ext);
        const double share = align == LabelAlign::Start ? 0.0 : align == LabelAlign::Centre ? 0.5 : 1.0;
        ink();
        if (angle > 0.05 || angle < -0.05) {
            // Turned text as one cluster of all its glyphs: the file then carries the whole string as the
            // text of its glyphs, so text extraction gives it whole rather than letter by letter.
            cairo_glyph_t* glyphs = nullptr;
            int count = 0;
            cairo_text_cluster_t* clusters = nullptr;
            int cluster_count = 0;
            cairo_text_cluster_flags_t flags{};
            cairo_scaled_font_t* font = cairo_get_scaled_font(cr_);
            if (cairo_scaled_font_text_to_glyphs(font, -share * ext.x_advance, 0, utf8.c_str(),
                                                 static_cast<int>(utf8.size()), &glyphs, &count, &clusters,
                                                 &cluster_count, &flags) == CAIRO_STATUS_SUCCESS) {
                const cairo_text_cluster_t whole{static_cast<int>(utf8.size()), count};
                cairo_show_text_glyphs(cr_, utf8.c_str(), static_cast<int>(utf8.size()), glyphs, count, &whole, 1,
                                       flags);
            }
            cairo_glyph_free(glyphs);
            cairo_text_cluster_free(clusters);
        } else {
            cairo_move_to(cr_, -share * ext.x_advance, 0);
            cairo_show_text(cr_, utf8.c_str());
        }
        cairo_restore(cr_);
        check();
    }

    void clip_to(double x, double y, double w, double h) override {
        cairo_save(cr_);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_clip(cr_);
        ++clips_;
    }

    void clip_end() override {
        if (clips_ == 0) return;
        cairo_restore(cr_);
        --clips_;
    }

private:
    static cairo_status_t write(void* self, const unsigned char* data, unsigned int length) {
        auto* p = static_cast<PdfPlot*>(self);
        if (!p->file_.write(data, length)) return CAIRO_STATUS_WRITE_ERROR;
        return CAIRO_STATUS_SUCCESS;
    }

    void ink() {
        const PenRgb& p = style().pen;
        cairo_set_source_rgb(cr_, p.red / 255.0, p.green / 255.0, p.blue / 255.0);
        cairo_set_line_width(cr_, style().width);
    }

    // A cairo error (the stream's write error among them) fails the file.
    void check() {
        if (file_.failed()) return;
        if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
            file_.fail();
    }

    void release() {
        if (cr_) cairo_destroy(cr_);
        cr_ = nullptr;
        if (surface_) {
            cairo_surface_finish(surface_);
            if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) file_.fail();
            cairo_surface_destroy(surface_);
        }
        surface_ = nullptr;
    }

    PlotFile file_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int clips_ = 0;
};

}  // namespace

std::unique_ptr<PlotDevice> open_pdf_plot(const std::string& path) { return std::make_unique<PdfPlot>(path); }
