#include "tracks/alltracks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "astro/angles.h"
#include "astro/julian.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "platform/platform.h"
#include "sgp/elementage.h"
#include "sgp/elements.h"
#include "sgp/propagate.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/fixedtext.h"
#include "state/numfmt.h"
#include "state/script.h"
#include "state/settings.h"
#include "state/tracks.h"
#include "tracks/allsearch.h"
#include "tracks/modelwarning.h"
#include "tracks/passreport.h"
#include "tracks/setbatch.h"
#include "tracks/setfilter.h"
#include "tracks/stretchwriter.h"
#include "tracks/timeorder.h"
#include "tracks/tracks.h"

namespace {

// A search for a report by rise time on several threads is cut into stretches of two days or more, at
// most seven, and a short last one (SearchPool): each visit of a set to search it over one more stretch
// costs cache misses and set-up, worth paying only for the days of a long report written while the
// search goes on. A window under two days is searched whole.
std::size_t stretches_for(double hours, int threads) {
    if (threads <= 1 || !(hours >= 48.0)) return 1;
    return static_cast<std::size_t>(std::min(std::floor(hours / 48.0), 7.0)) + 1;
}

int thread_count() {
    const int option = SEARCHRUN.ThreadsOption > 0 ? SEARCHRUN.ThreadsOption : SATTIMES.Threads;
    if (option > 0) return option;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Someone may be watching the map: a window, and no keystroke script running.
bool watched() { return platform::window_is_open() && KEYSCRIPT.ScriptLeft.blank(); }

// A message on a line of its own, leaving an empty line for the next progress line shown over it.
void note(const std::string& colour, const std::string& text) {
    if (colour == ANSICODES.Red.str()) ALLSATRESULT.Unusable.push_back(text);
    write_con(" " + colour + text + ANSICODES.Cyan.str());
    write_con(" ");
}

// Says that the report was not written, or not in full: in red on the console, on standard error
// when that is not the terminal, and under a map on the graphics screen's first text row.
void report_failed(const std::string& text, bool textOnly) {
    write_con(" " + ANSICODES.Red.str() + text + ANSICODES.White.str());
    platform::error_line(text);
    if (textOnly) {
        DELAY(1.5f);
    } else {
        SCREENCOLOR(12);
        OUTPUT1(1, 0, text);
    }
}

// Takes the searched sets in file order on the calling (main) thread: their messages, the stale-set
// count, the report's records (copied as the workers formatted them) and, under a map, the drawing.
class PassConsumer {
public:
    PassConsumer(const std::string& path, PassReport* report, bool textOnly, bool byTime, const SearchPlan& plan)
        : path_(path), report_(report), reportOk_(report != nullptr), textOnly_(textOnly), byTime_(byTime),
          startJD_(plan.StartJD), hours_(plan.Hours), timeOrder_(plan.StartJD, plan.Hours), writer_(report) {}

    // False when the user stopped the search during a drawing (ESC).
    bool take(const SetJob& job);
    // The records ordered by rise time go to the report: at the end of each stretch of a search cut into
    // stretches (every later record rises after them), and at finish, after which the report ends; cut:
    // why the search stopped early, empty when it did not. False when the report could not be written.
    void end_stretch();
    bool finish(const std::string& cut);
    // The report can no longer be written.
    bool report_failed() const { return report_ != nullptr && !reportOk_; }
    const std::string& last_name() const { return lastName_ ? *lastName_ : kNoName; }
    int stale_sets() const { return staleSets_; }
    int searched_sets() const { return searchedSets_; }

private:
    void messages(const SetJob& job) const;
    void records(const SetJob& job);
    bool draw(const SetJob& job);

    std::string path_;
    PassReport* report_;
    bool reportOk_;
    bool textOnly_, byTime_;
    double startJD_, hours_;
    static inline const std::string kNoName;
    const std::string* lastName_ = nullptr;
    int staleSets_ = 0, searchedSets_ = 0;
    TimeOrder timeOrder_;
    StretchWriter writer_;
};

void PassConsumer::messages(const SetJob& job) const {
    SetState& st = *job.State;
    const ElementEntry& e = *st.Entry;
    if (job.Stretch == 0) {
        if (!e.Error.empty()) return note(ANSICODES.Red.str(), element_error_text(e, path_));
        for (const std::string& w : e.Warnings) note(ANSICODES.Yellow.str(), element_warning_text(e, w, path_));
        if (!st.Unusable.empty()) {
            ElementEntry named = e;
            named.Error = st.Unusable;
            note(ANSICODES.Red.str(), element_error_text(named, path_));
        }
        if (st.Searched) warn_near_model(st.Model, e.Name, e.Catalogue);
    }
    // The error that ended the set's search, said once, at the stretch it came in.
    if (st.Error == 0 || st.ErrorSaid) return;
    st.ErrorSaid = true;
    // A set whose search ended with a propagator error: on the console with its number, name and
    // reason; from the map driver also on the graphics screen, with a pause only when someone watches.
    const std::string reason(prop_err_text(st.Error));
    ALLSATRESULT.Unusable.push_back("#" + e.Catalogue + " " + e.Name + ": " + reason);
    write_con(" " + ANSICODES.Red.str() + " #" + e.Catalogue + " " + e.Name + ": " + reason);
    if (textOnly_) return;
    SCREENCOLOR(colour::LightRed);
    OUTPUT1(1, prop_err_column(st.Error), reason + " - Norad #" + e.Catalogue);
    if (watched()) DELAY(1.5f);
}

void PassConsumer::records(const SetJob& job) {
    if (!reportOk_ || job.Records.empty()) return;
    if (!byTime_) {
        reportOk_ = report_->write(job.Records);
        return;
    }
    std::size_t at = 0;
    for (std::size_t k = 0; k < job.Rises.size(); ++k) {
        timeOrder_.add(job.Rises[k], std::string_view(job.Records).substr(at, job.RecordSizes[k]));
        at += job.RecordSizes[k];
    }
}

bool PassConsumer::draw(const SetJob& job) {
    if (job.Passes.empty()) return true;
    SatModel model = job.State->Model;
    const ElementEntry& entry = *job.State->Entry;
    std::string norad(trim_blanks(entry.Catalogue));
    if (norad.size() < 5) norad.resize(5, ' ');  // as the slots' numbers are shown
    TrackSubject subject{model, 0.0, 0.0, entry.Name, norad};
    for (const PassRecord& pass : job.Passes) {
        subject.StartJD = pass.Rise.JD;
        subject.Hours = (pass.End.JD - pass.Rise.JD) * 24.0;
        bool abort = false;
        draw_track(subject, abort);
        if (abort) return false;
    }
    return true;
}

bool PassConsumer::take(const SetJob& job) {
    SetState& st = *job.State;
    lastName_ = &st.Entry->Name;
    messages(job);
    if (st.Searched && job.Stretch == 0) {
        ++searchedSets_;
        if (element_age(element_epoch_jd(st.Set.EpochYear, st.Set.EpochDay), st.Entry->Fields.NDot2, startJD_).Stale)
            ++staleSets_;
    }
    records(job);
    if (!job.Rises.empty() && !st.Counted) {
        st.Counted = true;
        ++ALLSATRESULT.SetsWithPasses;
    }
    ALLSATRESULT.Passes += static_cast<int>(job.Rises.size());
    return textOnly_ || draw(job);
}

void PassConsumer::end_stretch() {
    if (byTime_ && reportOk_) reportOk_ = writer_.write(std::exchange(timeOrder_, TimeOrder(startJD_, hours_)));
}

bool PassConsumer::finish(const std::string& cut) {
    if (!report_) return false;
    reportOk_ = writer_.wait() && reportOk_;
    // Passes of the same instant keep the element file's order.
    if (byTime_ && reportOk_)
        reportOk_ = timeOrder_.write_to([this](std::string_view bytes) { return report_->write(bytes); });
    return report_->finish(cut) && reportOk_;
}

// The progress line: the share of the sets taken and the name of the last one, at most every 0.1 s.
class Progress {
public:
    Progress(std::size_t total, bool textOnly) : total_(total), textOnly_(textOnly) {}
    void show(std::size_t done, const std::string& name, bool last) {
        const auto now = std::chrono::steady_clock::now();
        if (!last && now - shown_ < std::chrono::milliseconds(100)) return;
        shown_ = now;
        const int pct = total_ > 0 ? static_cast<int>(100 * done / total_) : 100;
        const std::string shown = format_i(pct, 3) + "% " + name.substr(0, 33);
        if (textOnly_) {
            write_con("+" + std::string(10, ' ') + shown);
        } else {
            SCREENCOLOR(colour::LightGreen);
            OUTPUT1(1, 0, shown);
        }
    }

private:
    std::size_t total_;
    bool textOnly_;
    std::chrono::steady_clock::time_point shown_ = std::chrono::steady_clock::now() - std::chrono::seconds(1);
};

SearchPlan plan_of_slot0() {
    SearchPlan plan;
    plan.Site = capture_pass_site();
    plan.StartJD = SATTIMES.SatJD[0];
    plan.Hours = SATTIMES.SatDur[0];
    plan.EndJD = plan.StartJD + plan.Hours / 24.0;
    // The Sun always (the records tell sunlit from shadowed), the Moon for its constraint.
    plan.Sky = make_sky_tables(plan.StartJD, plan.Hours * 60.0, true, LIGHTING.MoonCode);
    plan.MaxAlt = SATLIST.MaxAlt;
    plan.MinElevTerm = SATTIMES.MinElevTerm;
    plan.GeocLat = SITETIME.GeocLat;
    return plan;
}

// The notes after the last set: the file's own fault and the count of stale sets searched.
void closing_notes(const SetBatch& batch, const std::string& path, const PassConsumer& consumer) {
    if (!batch.Error.empty()) note(ANSICODES.Red.str(), "Error: " + batch.Error + " in " + path + ".");
    if (consumer.stale_sets() > 0)
        note(ANSICODES.Yellow.str(),
             std::to_string(consumer.stale_sets()) + " of " + std::to_string(consumer.searched_sets()) +
                 " sets searched were more than " + format_i(static_cast<long long>(kStaleDays), 2) + " days (" +
                 format_i(static_cast<long long>(kStaleDaysDecaying), 1) +
                 " for decaying sets) from their epoch at the start of the search.");
}

// "2018-01-23 21:00 UT": an instant to the minute.
std::string ut_minute(double jd) {
    int16_t year = 0, month = 0, day = 0, h = 0, m = 0, sec = 0;
    double hours = 0;
    FINDDATE(std::round(jd * 1440.0) / 1440.0, year, month, day, hours);
    HRSTOHMS(hours, h, m, sec);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d UT", year, month, day, h, m);
    return text;
}

// Why and where the search stopped: the sets taken, and in a search by stretches cut after the first
// the instant up to which every set was searched.
std::string cut_text(const std::string& why, const SearchPool& pool, std::size_t sets) {
    const std::size_t handed = pool.handed();
    const std::size_t k = sets > 0 && handed < pool.visits() ? handed / sets : 0;
    const std::size_t taken = sets == 0 ? 0 : handed >= pool.visits() ? sets : handed % sets;
    std::string text = "stopped by " + why + " after " + std::to_string(taken) + " of " + std::to_string(sets) +
                       " sets";
    if (k > 0) text += "; all " + std::to_string(sets) + " searched to " + ut_minute(pool.stretch_end(k - 1));
    return text + ".";
}

}  // namespace


void ALLTRACKS(bool textOnly) {
    // A stop signal in the middle is held off until the report is closed, saying it is incomplete.
    const platform::StopSignalHold hold;
    SearchPlan plan = plan_of_slot0();
    plan.KeepPasses = !textOnly;
    ALLSATRESULT = AllSatResultRec{};
    const std::string reportPath = SEARCHRUN.ReportPath.empty() ? SATLIST.Report.str() : SEARCHRUN.ReportPath;
    std::string error;
    const std::unique_ptr<PassReport> report = open_pass_report(reportPath, error);
    // Without a report the map still gets its tracks.
    if (!report && textOnly) return report_failed(error, textOnly);
    if (report && !report->begin()) error = report->error();

    const std::string path = SETTINGS.EphemFile.str();
    const int threads = thread_count();
    SetBatch batch = read_set_batch(path, threads);
    std::erase_if(batch.Sets, [](const ElementEntry* e) { return !set_selected(e->Name, e->Catalogue); });
    const PassReport* formatter = report && report->error().empty() ? report.get() : nullptr;
    const bool bySet = SATLIST.ReportBySatellite && report && report->may_list_by_set();
    // A report by rise time alone may be searched in stretches of the window, each written as soon as
    // its last set is in: the report is on its way to the disk while the search goes on.
    const std::size_t stretches = textOnly && formatter && !bySet ? stretches_for(plan.Hours, threads) : 1;
    SearchPool pool(batch.Sets, plan, formatter, threads, stretches);
    PassConsumer consumer(path, report.get(), textOnly, !bySet, plan);
    const std::size_t visits = pool.visits();
    Progress progress(visits, textOnly);

    std::string cut;
    std::size_t taken = 0;
    auto keysRead = std::chrono::steady_clock::now();
    // A report that can no longer be written ends a search made for the report alone.
    while (!(textOnly && consumer.report_failed())) {
        bool more = true;
        SetJob* job = pool.next(more);
        // A set whose search ESC cut short is not taken.
        if (pool.escape_seen()) cut = "ESC";
        else if (job) {
            const bool goOn = consumer.take(*job);
            pool.release();
            ++taken;
            if (pool.stretches() > 1 && taken % batch.Sets.size() == 0 && taken < visits) consumer.end_stretch();
            if (taken % 64 == 0 || taken == visits) progress.show(taken, consumer.last_name(), taken == visits);
            if (!goOn) cut = "ESC";
        }
        if (!more) break;
        // The keyboard is read every 20 ms, not once per set: a set may take microseconds (the clock
        // itself is read every 64 sets, and whenever none was ready).
        if (cut.empty() && (!job || taken % 64 == 0)) {
            const auto now = std::chrono::steady_clock::now();
            if (now - keysRead >= std::chrono::milliseconds(20)) {
                keysRead = now;
                if (esc_pressed()) cut = "ESC";
            }
        }
        if (cut.empty() && platform::StopSignalHold::caught() != 0)
            cut = platform::signal_name(platform::StopSignalHold::caught());
        if (!cut.empty()) break;
    }
    pool.stop();
    if (!cut.empty()) cut = cut_text(cut, pool, batch.Sets.size());

    if (!batch.Opened) note(ANSICODES.Red.str(), "Error: cannot read " + path + ".");
    closing_notes(batch, path, consumer);
    const bool written = consumer.finish(cut);
    ALLSATRESULT.SetsSearched = consumer.searched_sets();
    ALLSATRESULT.ReportOk = report && written;
    if (!report) report_failed("No report written: " + error + ".", textOnly);
    else if (!written)
        report_failed(platform::file_failure("write report file", reportPath,
                                             report->error() + "; an earlier file of that name is left as it was") +
                          ".",
                      textOnly);
    else if (!textOnly) OUTPUT1(1, 0, " ");
}
