// The binary star catalogue: 28-byte little-endian records sorted by right ascension, numbered from 1,
// the last record closing the file (a catalogue of N stars has N + 1 records). Record layout: RA hours
// (64-bit real), Dec degrees (64-bit real), magnitude, proper motion in RA (seconds of time per year)
// and in Dec (seconds of arc per year), three 32-bit reals.
#pragma once

#include <cstdint>
#include <string>

constexpr int kStarRecordLength = 28;

struct StarRecord {
    double RA = 0.0;   // hours
    double Dec = 0.0;  // degrees
    float Mag = 0.0f;
    float PmRA = 0.0f;   // seconds of time per year
    float PmDec = 0.0f;  // seconds of arc per year
};

// Path of the catalogue named by SETTINGS.StarFile, looked up by platform::find_data_file (a relative
// name in the current folder, then in the data folder); empty when found nowhere.
std::string star_file_path();

// Builds STARINDEX for SETTINGS.StarFile: 20 zones of N div 20 + 1 records. A missing catalogue is
// reported on the text console (one yellow line naming the paths tried, and a pause of 1 s) and
// leaves the index empty.
void INDEXSTAR();

// Number of stars N of the current index (ZoneFirst[ZoneCount] - 1).
int32_t star_count();

// Keeps the catalogue at path open for the lifetime of the object; the record readers below read the
// catalogue opened last. Reading is buffered for runs of neighbouring records.
struct OpenCatalogue {
    explicit OpenCatalogue(const std::string& path);
    ~OpenCatalogue();
    OpenCatalogue(const OpenCatalogue&) = delete;
    OpenCatalogue& operator=(const OpenCatalogue&) = delete;
    bool ok() const;
};

// Records in the open catalogue file (stars and the closing record); 0 when none is open.
int32_t catalogue_records();

// Right ascension (hours) of record rec of the open catalogue; false when the record does not exist.
bool read_star_ra(int32_t rec, double& ra);

// Record rec of the open catalogue; the proper motions only when withMotion (left zero otherwise).
// False when the record does not exist.
bool read_star(int32_t rec, bool withMotion, StarRecord& star);

// Record search within one zone of the open catalogue. In: rec, the zone's first record; last, its last
// record; ra (hours), the right ascension sought; frac, where ra lies in the zone (0..1), for the first
// probe. Out: rec, the last record of rec..last whose right ascension does not exceed ra as far as the
// bisection can tell (rec itself when none does). Record last is never read once the search bisects.
void FIRSTSTAR(int32_t& rec, int32_t last, double ra, double frac);
