// PNG export of the framebuffer (libpng): an 8-bit palette image in the current palette colours.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {

std::string g_png_dir;
int g_map_count = 0;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng reports errors by longjmp, so this part holds no object with a destructor.
bool write_png_stream(std::FILE* file, png_bytep* rows, const png_color* palette) {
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
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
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

bool write_png(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_color palette[16];
    for (int c = 0; c < 16; ++c) {
        const uint32_t rgb = palette_rgb(c);
        palette[c] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                      static_cast<png_byte>(rgb)};
    }
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y) rows[y] = const_cast<png_bytep>(pixels() + y * kWidth);
    const bool written = write_png_stream(file.get(), rows.data(), palette);
    return std::fclose(file.release()) == 0 && written;
}

// Numbers the maps of the run from 1: DIR/map-001.png, map-002.png, ...
void map_finished() {
    if (g_png_dir.empty()) return;
    ++g_map_count;
    std::error_code ec;
    std::filesystem::create_directories(g_png_dir, ec);
    char name[32];
    std::snprintf(name, sizeof name, "map-%03d.png", g_map_count);
    const std::string path = (std::filesystem::path(g_png_dir) / name).string();
    if (!write_png(path)) std::fprintf(stderr, "vespra: cannot write %s\n", path.c_str());
}

}  // namespace platform
