// The pixels of a saved map, for tests that look at what the program drew.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vsptest {

// The RGB pixels (0xRRGGBB, row-major) of a PNG file and its size; empty when it cannot be read.
inline std::vector<uint32_t> read_png_rgb(const std::filesystem::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint32_t> out(rgb.size() / 3);
    for (size_t i = 0; i < out.size(); ++i) out[i] = uint32_t{rgb[3 * i]} << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    return out;
}

inline std::vector<uint32_t> read_png_rgb(const std::filesystem::path& path) {
    int width = 0, height = 0;
    return read_png_rgb(path, width, height);
}

}  // namespace vsptest
