// PNG export of the map (libpng): at 640 x 480 the framebuffer as an 8-bit palette image in the current
// palette colours; at any other size the page's shapes drawn anti-aliased at that size, as RGB.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "state/settings.h"

namespace platform {
namespace {

std::string g_png_dir;
int g_map_count = 0;

void write_bytes(png_structp png, png_bytep data, png_size_t n) {
    auto* file = static_cast<ReplacementFile*>(png_get_io_ptr(png));
    file->write(std::string_view(reinterpret_cast<const char*>(data), n));
}
void flush_nothing(png_structp) {}

int g_png_w = 0, g_png_h = 0;  // from the command line; 0: PngSize= of the configuration

// libpng reports errors by longjmp, so this part holds no object with a destructor. Without a
// palette the rows are 8-bit RGB of width w.
bool write_png_stream(ReplacementFile* file, png_bytep* rows, const png_color* palette, int w, int h) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file, write_bytes, flush_nothing);
    png_set_IHDR(png, info, w, h, 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void set_png_dir(const std::string& dir) {
    g_png_dir = dir;
    g_map_count = 0;
}

bool parse_png_size(std::string_view text, int& w, int& h) {
    const auto digits = [](std::string_view s, int& v) {
        if (s.empty() || s.size() > 5) return false;
        v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        return v >= kPngMinSide && v <= kPngMaxSide;
    };
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int a = 0, b = 0;
    if (!digits(text.substr(0, x), a) || !digits(text.substr(x + 1), b)) return false;
    w = a;
    h = b;
    return true;
}

void set_png_size(int w, int h) {
    g_png_w = w;
    g_png_h = h;
}

void png_size(int& w, int& h) {
    w = kWidth;
    h = kHeight;
    if (g_png_w > 0) {
        w = g_png_w;
        h = g_png_h;
        return;
    }
    int cw = 0, ch = 0;
    if (parse_png_size(PLOTSTYLE.PngSize.view(), cw, ch)) {
        w = cw;
        h = ch;
    }
}

bool write_png(const std::string& path, std::string* why, LinkPolicy links) {
    int w = 0, h = 0;
    png_size(w, h);
    return write_png(path, w, h, why, links);
}

bool write_png(const std::string& path, int w, int h, std::string* why, LinkPolicy links) {
    ReplacementFile file(path, links);
    const auto done = [&](bool encoded) {
        if (encoded && file.commit()) return true;
        if (why) *why = file.ok() ? "the image could not be encoded" : file.error();
        return false;
    };
    if (!file.ok()) return done(false);
    if (w != kWidth || h != kHeight) {
        std::vector<uint32_t> argb(static_cast<std::size_t>(w) * h);
        render_page(w, h, argb.data());
        std::vector<png_byte> rgb(argb.size() * 3);
        for (std::size_t i = 0; i < argb.size(); ++i) {
            rgb[3 * i] = static_cast<png_byte>(argb[i] >> 16);
            rgb[3 * i + 1] = static_cast<png_byte>(argb[i] >> 8);
            rgb[3 * i + 2] = static_cast<png_byte>(argb[i]);
        }
        std::vector<png_bytep> rows(h);
        for (int y = 0; y < h; ++y) rows[y] = &rgb[static_cast<std::size_t>(y) * w * 3];
        return done(write_png_stream(&file, rows.data(), nullptr, w, h));
    }
    png_color palette[16];
    for (int c = 0; c < 16; ++c) {
        const uint32_t rgb = palette_rgb(c);
        palette[c] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
    }
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y) rows[y] = const_cast<png_bytep>(pixels() + y * kWidth);
    return done(write_png_stream(&file, rows.data(), palette, kWidth, kHeight));
}

// Numbers the maps of the run from 1: DIR/map-001.png, map-002.png, ... The names are the program's
// own in the user's folder, so a link planted under one is replaced, not followed.
std::string map_finished() {
    if (g_png_dir.empty()) return {};
    ++g_map_count;
    std::error_code ec;
    std::filesystem::create_directories(g_png_dir, ec);
    char name[32];
    std::snprintf(name, sizeof name, "map-%03d.png", g_map_count);
    const std::string path = (std::filesystem::path(g_png_dir) / name).string();
    std::string why;
    if (write_png(path, &why, LinkPolicy::Replace)) return {};
    const std::string message = file_failure("write", path, why);
    report_failure(message);
    return message;
}

}  // namespace platform
