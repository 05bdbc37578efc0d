// PNG export of the framebuffer (libpng): an 8-bit palette image in the current palette colours.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {

std::string g_png_dir;
int g_map_count = 0;

void write_bytes(png_structp png, png_bytep data, png_size_t n) {
    auto* file = static_cast<ReplacementFile*>(png_get_io_ptr(png));
    file->write(std::string_view(reinterpret_cast<const char*>(data), n));
}
void flush_nothing(png_structp) {}

// libpng reports errors by longjmp, so this part holds no object with a destructor.
bool write_png_stream(ReplacementFile* file, png_bytep* rows, const png_color* palette) {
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

bool write_png(const std::string& path, std::string* why, LinkPolicy links) {
    ReplacementFile file(path, links);
    if (!file.ok()) {
        if (why) *why = file.error();
        return false;
    }
    png_color palette[16];
    for (int c = 0; c < 16; ++c) {
        const uint32_t rgb = palette_rgb(c);
        palette[c] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                      static_cast<png_byte>(rgb)};
    }
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y) rows[y] = const_cast<png_bytep>(pixels() + y * kWidth);
    if (write_png_stream(&file, rows.data(), palette) && file.commit()) return true;
    if (why) *why = file.ok() ? "the image could not be encoded" : file.error();
    return false;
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
    const std::string message = "Cannot write " + path + ": " + why;
    report_failure(message);
    return message;
}

}  // namespace platform
