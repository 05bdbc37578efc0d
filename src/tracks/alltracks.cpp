#include "tracks/alltracks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/display.h"
#include "graphics/output1.h"
#include "graphics/console.h"
#include "platform/platform.h"
#include "sgp/elementage.h"
#include "sgp/elementreader.h"
#include "sgp/elements.h"
#include "sgp/propagate.h"
#include "sgp/selectelems.h"
#include "state/astro.h"
#include "state/config.h"
#include "state/fixedtext.h"
#include "state/graphics.h"
#include "state/menu.h"
#include "state/numfmt.h"
#include "state/sgp.h"
#include "state/tracks.h"
#include "tracks/modelwarning.h"
#include "tracks/passreport.h"
#include "tracks/passsearch.h"
#include "tracks/setfilter.h"
#include "tracks/skytable.h"
#include "tracks/tracks.h"

namespace {

// One element set of the file and what its search found.
struct SetJob {
    std::string Name;   // name line, at most 50 characters
    std::string Norad;  // catalogue number as shown (Alpha-5 kept)
    ElementSet Set;
    double NDot2 = 0;   // n-dot/2 as written, revolutions per day squared (the element-age rule)
    SatModel Model;     // the set loaded (and, after the search, as it left it)
    std::vector<PassRecord> Passes;
    int16_t Error = 0;  // propagator error code that ended the set's search, 0 = none
    bool Searched = false;  // the filters let it through
    bool Done = false;
};

// False when the set cannot be seen from the site: its perigee is above MaxAlt, or its inclination
// keeps it farther from the site's latitude than the earth-central angle at which its apogee is seen
// at MinElev.
bool worth_searching(const SatModel& m, float maxAlt, double minElevTerm, double geocLat) {
    if (m.State.PerigeeHeight > maxAlt) return false;
    const double R = EARTHSCALE.EarthRadius;
    const double e = m.Elems.Ecc;
    const double ra = m.PerigeeRadius * (1 + e) / (1 - e);
    const double X = minElevTerm;
    const double rho = std::sqrt(std::max(0.0, X * X + ra * ra - R * R)) - X;
    const double c = (ra * ra + R * R - rho * rho) / (2 * R * ra);
    const double lamMax = std::acos(std::max(-1.0, std::min(1.0, c))) * ANGLECONST.RadToDeg;
    // The site's distance from the equator counts, north or south.
    return !(std::fabs(m.Elems.Incl * ANGLECONST.RadToDeg) < std::fabs(geocLat) - lamMax);
}

// A worker's side of a search: no questions, the first pass taken, ESC through the shared flag that the
// main thread sets. A search on the main thread itself (one thread) reads the keyboard.
class BatchObserver final : public PassObserver {
public:
    BatchObserver(std::atomic<bool>& abort, bool keyboard) : abort_(abort), keyboard_(keyboard) {}
    bool abort_requested() override {
        if (keyboard_ && ESCPRESSED()) abort_ = true;
        return abort_.load(std::memory_order_relaxed);
    }
    PassAnswer offer(const PassRecord&) override { return PassAnswer::Accept; }

private:
    std::atomic<bool>& abort_;
    bool keyboard_;
};

// What every search of the call shares, read-only.
struct SearchPlan {
    PassSite Site;
    SkyTables Sky;
    double StartJD = 0, Hours = 0, EndJD = 0;
    float MaxAlt = 0;
    double MinElevTerm = 0, GeocLat = 0;
};

// The passes of one set: searches from the start of the window, each next one 1.2 h after the end of
// the pass before, until the window is used up, ESC, or a propagator error.
void search_set(SetJob& job, const SearchPlan& plan, std::atomic<bool>& abort, bool keyboard) {
    select_set(job.Model, job.Set);
    job.Searched = worth_searching(job.Model, plan.MaxAlt, plan.MinElevTerm, plan.GeocLat);
    if (!job.Searched) return;
    BatchObserver observer(abort, keyboard);
    double jd = plan.StartJD, hours = plan.Hours;
    while (hours > 0) {
        PassSearch search(job.Model, plan.Site, plan.Sky);
        const PassOutcome outcome = search.run(jd, jd + hours / 24.0, observer);
        if (outcome == PassOutcome::Failed) job.Error = search.error();
        if (outcome != PassOutcome::Found) return;
        PassRecord pass = search.pass();
        pass.Norad = trim_blanks(job.Norad);
        pass.Name = job.Name;
        job.Passes.push_back(pass);
        jd = pass.Rise.JD;
        hours = (pass.End.JD - pass.Rise.JD) * 24.0;
        jd += (hours + 1.2) / 24.0;  // the next search starts 1.2 h after this pass
        hours = (plan.EndJD - jd) * 24.0;
    }
}

// The usable sets of the element file one by one, in file order; the errors and warnings of the file go
// to the console as they are met (the graphics screen is not seen in every run).
class SetReader {
public:
    explicit SetReader(const std::string& path) : path_(path) { reader_.open(path); }

    std::size_t count() const { return reader_.count(); }
    const std::string& error() const { return reader_.error(); }

    bool next(SetJob& job) {
        ElementEntry e;
        while (reader_.next(e)) {
            if (!e.Error.empty()) {
                note(ANSICODES.Red.str(), element_error_text(e, path_));
                continue;
            }
            if (!SET_SELECTED(e.Name, e.Catalogue)) continue;
            for (const std::string& w : e.Warnings) note(ANSICODES.Yellow.str(), element_warning_text(e, w, path_));
            job.Name = e.Name;
            job.Norad = e.Catalogue;
            job.Set = convert_elements(e.Fields);
            job.NDot2 = e.Fields.NDot2;
            return true;
        }
        return false;
    }

    // A message on a line of its own, leaving an empty line for the next progress line shown over it.
    static void note(const std::string& colour, const std::string& text) {
        if (colour == ANSICODES.Red.str()) ALLSATRESULT.Unusable.push_back(text);
        WRITECON(" " + colour + text + ANSICODES.Cyan.str());
        WRITECON(" ");
    }

private:
    std::string path_;
    ElementReader reader_;
};

int thread_count() {
    const int option = SEARCHRUN.ThreadsOption > 0 ? SEARCHRUN.ThreadsOption : SATTIMES.Threads;
    if (option > 0) return option;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Someone may be watching the map: a window, and no keystroke script running.
bool watched() { return platform::window_is_open() && KEYSCRIPT.ScriptLeft.blank(); }

// A set whose search ended with a propagator error: once on the console with its number, name and
// reason; from the map driver also on the graphics screen, with a pause only when someone watches.
void show_set_error(const SetJob& job, bool textOnly) {
    const std::string reason(PROPERRTEXT(job.Error));
    ALLSATRESULT.Unusable.push_back("#" + job.Norad + " " + job.Name + ": " + reason);
    WRITECON(" " + ANSICODES.Red.str() + " #" + job.Norad + " " + job.Name + ": " + reason);
    if (textOnly) return;
    SCREENCOLOR(colour::LightRed);
    OUTPUT1(1, PROPERRCOLUMN(job.Error), reason + " - Norad #" + job.Norad);
    if (watched()) DELAY(1.5f);
}

// Says that the report was not written, or not in full: in red on the console and, under a map, on
// the graphics screen's first text row.
void report_failed(const std::string& text, bool textOnly) {
    WRITECON(" " + ANSICODES.Red.str() + text + ANSICODES.White.str());
    if (textOnly) {
        DELAY(1.5f);
    } else {
        SCREENCOLOR(12);
        OUTPUT1(1, 0, text);
    }
}

}  // namespace

void ALLTRACKS(bool textOnly) {
    auto& T = SATTIMES;
    ALLSATRESULT = AllSatResultRec{};
    const double savedJD = T.SatJD[0], savedDur = T.SatDur[0];
    SearchPlan plan;
    plan.Site = capture_pass_site();
    plan.StartJD = savedJD;
    plan.Hours = savedDur;
    plan.EndJD = savedJD + savedDur / 24.0;
    // The Sun always (the records tell sunlit from shadowed), the Moon for its constraint.
    plan.Sky = make_sky_tables(savedJD, savedDur * 60.0, true, LIGHTING.MoonCode);
    plan.MaxAlt = SATLIST.MaxAlt;
    plan.MinElevTerm = SATTIMES.MinElevTerm;
    plan.GeocLat = SITETIME.GeocLat;

    std::string error;
    const std::string reportPath = SEARCHRUN.ReportPath.empty() ? SATLIST.Report.str() : SEARCHRUN.ReportPath;
    const std::unique_ptr<PassReport> report = open_pass_report(reportPath, error);
    // Without a report the map still gets its tracks.
    if (!report && textOnly) return report_failed(error, textOnly);
    bool reportOk = report && report->begin();
    // A report that can no longer be written ends a search made for the report alone.
    auto given_up = [&] { return textOnly && !reportOk; };

    const std::string path = SETTINGS.EphemFile.str();
    const int threads = thread_count();
    SetReader reader(path);
    const std::size_t total = reader.count();
    // Sets searched whose epoch is too far from the start of the window: the count of the trailer.
    int staleSets = 0, searchedSets = 0;
    std::atomic<bool> abort{false};

    // Sets go round a ring: the main thread reads them in file order, the workers search them, and the
    // main thread writes (and draws) them in file order again, so the report does not depend on the
    // number of threads. The ring bounds the sets held at once.
    const std::size_t ringSize = static_cast<std::size_t>(threads) * 16;
    std::vector<SetJob> ring(ringSize);
    std::mutex mutex;
    std::condition_variable workReady, jobDone;
    std::size_t readCount = 0, taken = 0;
    bool noMore = false;

    auto worker = [&](std::stop_token stop) {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(mutex);
                workReady.wait(lock, [&] { return stop.stop_requested() || taken < readCount || noMore; });
                if (stop.stop_requested() || taken >= readCount) return;
                i = taken++;
            }
            SetJob& job = ring[i % ringSize];
            search_set(job, plan, abort, false);
            {
                std::lock_guard lock(mutex);
                job.Done = true;
            }
            jobDone.notify_one();
        }
    };
    std::vector<std::jthread> pool;
    if (threads > 1)
        for (int k = 0; k < threads; ++k) pool.emplace_back(worker);

    auto shown_progress = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    std::size_t written = 0;
    bool userAbort = false;
    for (;;) {
        // Fill the ring.
        bool added = false;
        while (!noMore && readCount - written < ringSize) {
            SetJob& job = ring[readCount % ringSize];
            job = SetJob{};
            if (!reader.next(job)) {
                std::lock_guard lock(mutex);
                noMore = true;
                break;
            }
            std::lock_guard lock(mutex);
            ++readCount;
            added = true;
        }
        if (added || noMore) workReady.notify_all();
        if (threads == 1 && written < readCount && !given_up()) {
            search_set(ring[written % ringSize], plan, abort, true);
            ring[written % ringSize].Done = true;
            if (abort) userAbort = true;
        }

        // Write what is done, in order.
        {
            std::unique_lock lock(mutex);
            if (written < readCount && !ring[written % ringSize].Done)
                jobDone.wait_for(lock, std::chrono::milliseconds(20), [&] { return ring[written % ringSize].Done; });
        }
        for (;;) {
            SetJob* job = nullptr;
            {
                std::lock_guard lock(mutex);
                if (written < readCount && ring[written % ringSize].Done) job = &ring[written % ringSize];
            }
            if (!job || userAbort || given_up()) break;
            SATLIST.SatName[0] = job->Name;
            if (job->Searched) {
                SATMODEL = job->Model;
                SATLIST.NORAD[0] = job->Norad;
                WARNNEARMODEL(job->Model, job->Name, SATLIST.NORAD[0].view());
                ++searchedSets;
                if (element_age(element_epoch_jd(job->Set.EpochYear, job->Set.EpochDay), job->NDot2, savedJD).Stale)
                    ++staleSets;
            }
            if (!job->Passes.empty()) ++ALLSATRESULT.SetsWithPasses;
            for (const PassRecord& pass : job->Passes) {
                if (reportOk) reportOk = report->record(pass);
                if (reportOk) ++ALLSATRESULT.Passes;
                if (textOnly) continue;
                T.SatJD[0] = pass.Rise.JD;
                T.SatDur[0] = (pass.End.JD - pass.Rise.JD) * 24.0;
                bool trackAbort = false;
                TRACKS(0, trackAbort);
                if (trackAbort) {
                    userAbort = true;
                    break;
                }
            }
            if (job->Error != 0) show_set_error(*job, textOnly);
            ++written;
            const auto now = std::chrono::steady_clock::now();
            if (now - shown_progress > std::chrono::milliseconds(100) || written == readCount) {
                shown_progress = now;
                const int pct = total > 0 ? static_cast<int>(100 * written / total) : 100;
                const std::string shown =
                    format_i(pct, 3) + "% " + std::string(SATLIST.SatName[0].view().substr(0, 33));
                if (textOnly) {
                    WRITECON("+" + std::string(10, ' ') + shown);
                } else {
                    SCREENCOLOR(colour::LightGreen);
                    OUTPUT1(1, 0, shown);
                }
            }
        }
        if (!userAbort && ESCPRESSED()) userAbort = true;
        if (userAbort || given_up()) abort = true;
        if (userAbort || given_up() || (noMore && written == readCount)) break;
    }
    {
        std::lock_guard lock(mutex);
        noMore = true;
    }
    for (auto& t : pool) t.request_stop();
    workReady.notify_all();
    pool.clear();  // joins

    T.SatJD[0] = savedJD;
    T.SatDur[0] = savedDur;
    if (!reader.error().empty()) SetReader::note(ANSICODES.Red.str(), "Error: " + reader.error() + " in " + path + ".");
    if (staleSets > 0)
        SetReader::note(ANSICODES.Yellow.str(),
                        std::to_string(staleSets) + " of " + std::to_string(searchedSets) +
                            " sets searched were more than " + format_i(static_cast<long long>(kStaleDays), 2) +
                            " days (" + format_i(static_cast<long long>(kStaleDaysDecaying), 1) +
                            " for decaying sets) from their epoch at the start of the search.");
    if (report) reportOk = report->finish(staleSets) && reportOk;
    ALLSATRESULT.SetsSearched = searchedSets;
    ALLSATRESULT.ReportOk = report && reportOk;
    if (!report) report_failed("No report written: " + error + ".", textOnly);
    else if (!reportOk)
        report_failed("Report file " + reportPath + " not written: " + report->error() + ".", textOnly);
    else if (!textOnly) OUTPUT1(1, 0, " ");
}
