// Star catalogue access: the zone index, buffered record reading and the record search.
#include "sky/catalog.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "graphics/console.h"
#include "platform/datapath.h"
#include "state/console.h"
#include "state/settings.h"
#include "state/sky.h"

namespace {

// Records read at a time; a star pass reads runs of neighbouring records.
constexpr int32_t kBlockRecords = 512;

struct CatalogueState {
    std::FILE* file = nullptr;
    int32_t records = 0;
    int32_t blockFirst = 0;  // record number of block[0]; 0 when the block is empty
    int32_t blockCount = 0;
    unsigned char block[kBlockRecords * kStarRecordLength];
};
CatalogueState g_cat;

// A little-endian IEEE real of the record: F is double (8 bytes) or float (4), Bits its unsigned twin.
template <typename F, typename Bits>
F read_real_le(const unsigned char* p) {
    static_assert(sizeof(F) == sizeof(Bits));
    Bits bits = 0;
    for (int i = static_cast<int>(sizeof(Bits)) - 1; i >= 0; --i) bits = static_cast<Bits>((bits << 8) | p[i]);
    F v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
double read_f64(const unsigned char* p) { return read_real_le<double, uint64_t>(p); }
float read_f32(const unsigned char* p) { return read_real_le<float, uint32_t>(p); }

// Bytes of record rec, loading its block when needed; nullptr when it does not exist or cannot be read.
const unsigned char* record_bytes(int32_t rec) {
    if (g_cat.file == nullptr || rec < 1 || rec > g_cat.records) return nullptr;
    if (g_cat.blockCount == 0 || rec < g_cat.blockFirst || rec >= g_cat.blockFirst + g_cat.blockCount) {
        g_cat.blockCount = 0;
        int32_t count = g_cat.records - rec + 1;
        if (count > kBlockRecords) count = kBlockRecords;
        long offset = static_cast<long>(rec - 1) * kStarRecordLength;
        if (std::fseek(g_cat.file, offset, SEEK_SET) != 0) return nullptr;
        size_t got = std::fread(g_cat.block, kStarRecordLength, static_cast<size_t>(count), g_cat.file);
        if (got == 0) return nullptr;
        g_cat.blockFirst = rec;
        g_cat.blockCount = static_cast<int32_t>(got);
    }
    return g_cat.block + static_cast<size_t>(rec - g_cat.blockFirst) * kStarRecordLength;
}

// The right ascension of record rec alone, read past the block: the index takes one record in each
// of its zones, so a block of 512 for each would read most of the catalogue to build it.
bool read_zone_ra(int32_t rec, double& ra) {
    unsigned char bytes[8];
    if (g_cat.file == nullptr || rec < 1 || rec > g_cat.records) return false;
    if (std::fseek(g_cat.file, static_cast<long>(rec - 1) * kStarRecordLength, SEEK_SET) != 0) return false;
    if (std::fread(bytes, sizeof bytes, 1, g_cat.file) != 1) return false;
    ra = read_f64(bytes);
    return true;
}

}  // namespace

std::string star_file_path() { return platform::find_data_file(SETTINGS.StarFile.str()).path; }

void INDEXSTAR() {
    STARINDEX = StarIndexRec{};
    const platform::DataFile file = platform::find_data_file(SETTINGS.StarFile.str());
    const std::string& path = file.path;
    if (!file.found()) {
        write_con(std::string(" ") + std::string(10, ' ') + ANSICODES.Yellow.str() + "Star datafile \"" +
                  SETTINGS.StarFile.str() + "\" not found" + platform::tried_suffix(file, SETTINGS.StarFile.str()) +
                  "." + ANSICODES.Green.str());
        DELAY(1.0f);
        return;
    }
    std::error_code ec;
    auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return;
    // Every configuration read indexes the catalogue again. The index of the same file, unchanged
    // since, is taken as it was built: the same size and time of change, and that time more than a
    // second before the index was built, so that a change after it cannot fall in the same tick of
    // the file system's clock.
    struct Indexed {
        std::filesystem::path path;
        std::uintmax_t bytes = 0;
        std::filesystem::file_time_type changed;
        StarIndexRec index;
    };
    static Indexed last;
    const std::filesystem::path where = std::filesystem::absolute(path, ec);
    const auto changed = std::filesystem::last_write_time(path, ec);
    if (ec) return;
    if (!last.path.empty() && last.path == where && last.bytes == bytes && last.changed == changed) {
        STARINDEX = last.index;
        return;
    }
    last.path.clear();
    const bool settled = std::filesystem::file_time_type::clock::now() - changed > std::chrono::seconds(1);
    int64_t n = static_cast<int64_t>(bytes / kStarRecordLength) - 1;
    if (n <= 0 || n > INT32_MAX - 1) return;
    const int32_t stars = static_cast<int32_t>(n);
    const int32_t zoneLength = stars / 20 + 1;

    OpenCatalogue cat(path);
    if (!cat.ok()) return;
    int16_t k = 0;
    int32_t r = 1;
    STARINDEX.ZoneRA[0] = 0.0;
    for (;;) {
        STARINDEX.ZoneFirst[k] = r;
        ++k;
        double ra = 0.0;
        if (k >= 21 || !read_zone_ra(r + zoneLength - 1, ra)) break;
        STARINDEX.ZoneRA[k] = ra;
        r += zoneLength;
    }
    STARINDEX.ZoneRA[k] = 24.0;
    STARINDEX.ZoneFirst[k] = stars + 1;
    STARINDEX.ZoneCount = k;
    if (settled) last = {where, bytes, changed, STARINDEX};
}

int32_t star_count() { return STARINDEX.ZoneFirst[STARINDEX.ZoneCount] - 1; }

OpenCatalogue::OpenCatalogue(const std::string& path) {
    if (g_cat.file != nullptr) std::fclose(g_cat.file);
    g_cat = CatalogueState{};
    g_cat.file = std::fopen(path.c_str(), "rb");
    if (g_cat.file == nullptr) return;
    // Records are read in blocks of their own: a stream buffer would only copy them twice.
    std::setvbuf(g_cat.file, nullptr, _IONBF, 0);
    std::error_code ec;
    auto bytes = std::filesystem::file_size(path, ec);
    g_cat.records = ec ? 0 : static_cast<int32_t>(bytes / kStarRecordLength);
}

OpenCatalogue::~OpenCatalogue() {
    if (g_cat.file != nullptr) std::fclose(g_cat.file);
    g_cat.file = nullptr;
    g_cat.records = 0;
    g_cat.blockCount = 0;
}

bool OpenCatalogue::ok() const { return g_cat.file != nullptr; }

int32_t catalogue_records() { return g_cat.records; }

bool read_star_ra(int32_t rec, double& ra) {
    const unsigned char* p = record_bytes(rec);
    if (p == nullptr) return false;
    ra = read_f64(p);
    return true;
}

bool read_star(int32_t rec, bool withMotion, StarRecord& star) {
    const unsigned char* p = record_bytes(rec);
    if (p == nullptr) return false;
    star.RA = read_f64(p);
    star.Dec = read_f64(p + 8);
    star.Mag = read_f32(p + 16);
    star.PmRA = withMotion ? read_f32(p + 20) : 0.0f;
    star.PmDec = withMotion ? read_f32(p + 24) : 0.0f;
    return true;
}

void FIRSTSTAR(int32_t& rec, int32_t last, double ra, double frac) {
    if (!(frac >= 0.0)) frac = 0.0;  // also a NaN from an empty zone
    if (frac > 1.0) frac = 1.0;
    int32_t lo = rec;
    int32_t hi = last;
    int32_t mid = static_cast<int32_t>(lo + (hi - lo) * frac);
    while (hi - lo > 1) {
        double midRA = 0.0;
        if (!read_star_ra(mid, midRA) || midRA > ra) {
            hi = mid;
        } else {
            lo = mid;
        }
        mid = (hi + lo) / 2;
    }
    rec = lo;
}
