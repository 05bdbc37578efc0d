#include "tracks/passreport.h"

#include <chrono>

#include "graphics/console.h"
#include "state/console.h"
#include "state/settings.h"
#include "tracks/checkedfile.h"
#include "tracks/passcsv.h"
#include "tracks/passics.h"
#include "tracks/report_text.h"
#include "tracks/stdmag.h"

namespace {

enum class Format { Text, Csv, Calendar };

// By the name's extension, in any case: ".csv", ".ics", anything else the text report.
Format format_of(const std::string& path) {
    const std::size_t dot = path.find_last_of("./");
    std::string ext = dot != std::string::npos && path[dot] == '.' ? path.substr(dot) : std::string();
    for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (ext == ".csv") return Format::Csv;
    if (ext == ".ics") return Format::Calendar;
    return Format::Text;
}

void warn(const std::string& text) { write_con(" " + ANSICODES.Yellow.str() + text + ANSICODES.White.str()); }

// The list named by MagFile; a name that does not lead to a readable list is reported, and the
// report goes on without magnitudes.
StdMagnitudes magnitudes() {
    StdMagnitudes mags;
    if (SATLIST.MagFile.blank()) return mags;
    const std::string path = mag_file_path();
    if (path.empty() || !mags.load(path)) {
        warn("Magnitude file " + SATLIST.MagFile.str() + " not found; the report gives no magnitudes.");
        return mags;
    }
    if (mags.badLines > 0)
        warn("Magnitude file " + path + ": " + std::to_string(mags.badLines) + " line(s) not read, the first line " +
             std::to_string(mags.firstBadLine) + ".");
    return mags;
}

}  // namespace

bool PassReport::finish(std::string_view cut) {
    if (!cut.empty() && !file_.write(cut_line(std::string(kIncomplete) + std::string(cut)))) return false;
    const std::string end = trailer();
    if (!end.empty() && !file_.write(end)) return false;
    return file_.close();
}

std::unique_ptr<PassReport> open_pass_report(const std::string& path, std::string& error) {
    CheckedFile file(path);
    if (!file.ok()) {
        error = platform::file_failure("create report file", path, file.error());
        return nullptr;
    }
    switch (format_of(path)) {
        case Format::Csv: return std::make_unique<CsvPassReport>(std::move(file), magnitudes());
        case Format::Calendar: {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            return std::make_unique<IcsPassReport>(std::move(file), magnitudes(), SETTINGS.SiteName.str(),
                                                   std::chrono::duration_cast<std::chrono::seconds>(now).count());
        }
        case Format::Text: break;
    }
    return make_text_report(std::move(file));
}
