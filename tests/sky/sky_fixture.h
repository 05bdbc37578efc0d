// Test helpers of the sky tests: fixture star catalogues written into a scratch folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sky/catalog.h"

namespace skytest {

// A scratch folder for one test program run, with a short path (file names fit 40 characters).
inline std::string scratch_dir() {
    static const std::string dir = [] {
        std::string d = "/tmp/vsky" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void put_le(std::vector<unsigned char>& out, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) out.push_back(b[i]);  // the test host is little-endian
}

// Writes stars (in the given order) and the closing record as a catalogue; returns its path.
inline std::string write_catalogue(const std::string& name, const std::vector<StarRecord>& stars) {
    std::vector<unsigned char> bytes;
    auto add = [&](const StarRecord& s) {
        put_le(bytes, &s.RA, 8);
        put_le(bytes, &s.Dec, 8);
        put_le(bytes, &s.Mag, 4);
        put_le(bytes, &s.PmRA, 4);
        put_le(bytes, &s.PmDec, 4);
    };
    for (const auto& s : stars) add(s);
    add(StarRecord{24.0, 0.0, 99.0f, 0.0f, 0.0f});
    const std::string path = scratch_dir() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// n stars evenly spread in right ascension from ra0 to just under ra1, at declination dec.
inline std::vector<StarRecord> spread(int n, double ra0 = 0.0, double ra1 = 24.0, double dec = 0.0,
                                      float mag = 3.0f) {
    std::vector<StarRecord> v;
    for (int i = 0; i < n; ++i) v.push_back(StarRecord{ra0 + (ra1 - ra0) * i / n, dec, mag, 0.0f, 0.0f});
    return v;
}

}  // namespace skytest
