/*
 * Fetches the configured sources in turn, merges what came into the element file and reports the
 * outcome in lines of text and an exit status. held_file gathers the file and state an update
 * starts from, fetch_source sorts each response into Fresh, Current or Failed, and update_elements
 * merges, replaces the file and counts from those results. Nothing is written until the last
 * source has answered, and the state is saved after the file whose hash it holds. update_due reads
 * that same state to decide whether a run is needed.
 */
#include "update/update.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/http.h"
#include "platform/platform.h"
#include "state/fixedtext.h"
#include "state/settings.h"
#include "update/elementbody.h"
#include "update/mergesets.h"
#include "update/updatestate.h"

namespace {

// The Julian date of 1970-01-01 00:00 UTC, which turns Unix seconds into the scale of EpochJD.
constexpr double kUnixEpochJD = 2440587.5;

// Binary mode keeps the bytes as they are on disk, which the content hash and the comparison with
// the merged text depend on. An empty file reads as success with empty content; false means it
// could not be opened or read.
bool read_whole(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A URL as the messages show it: control characters as "?".
std::string shown(std::string_view url) {
    std::string s(url);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return s;
}

std::string size_text(std::size_t bytes) {
    char buf[32];
    // %g drops trailing zeros: 67108864 bytes give "64 MB", 1536 bytes give "1.5 kB".
    if (bytes >= (std::size_t{1} << 20)) std::snprintf(buf, sizeof buf, "%g MB", bytes / 1048576.0);
    else std::snprintf(buf, sizeof buf, "%g kB", bytes / 1024.0);
    return buf;
}

// The reason of a failed transfer, as it follows the URL in the message.
std::string transfer_reason(const platform::HttpResponse& r, const UpdateSettings& s) {
    using platform::HttpOutcome;
    const std::string detail = r.Detail.empty() ? "" : " (" + r.Detail + ")";
    switch (r.Outcome) {
        case HttpOutcome::Status: return "returned " + std::to_string(r.Code);
        case HttpOutcome::NoNetwork: return "cannot be reached" + detail;
        // Here the detail stands alone, without brackets, so it has to read as the predicate after
        // the URL.
        case HttpOutcome::Timeout: return r.Detail;
        case HttpOutcome::TooLarge: return "sent more than " + size_text(s.MaxBytes) + " (UpdateMaxMB)";
        case HttpOutcome::Truncated: return "was cut off during the transfer" + detail;
        case HttpOutcome::Certificate: return "has a certificate that is not trusted" + detail;
        case HttpOutcome::Redirects: return "redirects more than 5 times";
        case HttpOutcome::InsecureRedirect: return "redirects from https to http (refused)";
        case HttpOutcome::BadUrl: return "is not a usable URL" + detail;
        case HttpOutcome::Cancelled: return "was cancelled";
        // fetch_source deals with Ok and NotModified itself, so in practice Failed is what arrives
        // here and takes the general wording below.
        case HttpOutcome::Ok:
        case HttpOutcome::NotModified:
        case HttpOutcome::Failed: break;
    }
    return "failed" + detail;
}

// "elements kept (3 days old)" from the newest epoch of the sets held.
std::string kept_text(const std::vector<SourceSet>& held, bool fileExists) {
    if (!fileExists) return "no element file yet";
    // The file exists but no usable set was found in it, so there is no epoch to tell an age from.
    if (held.empty()) return "old file kept";
    double newest = held.front().EpochJD;
    for (const SourceSet& s : held) newest = std::max(newest, s.EpochJD);
    const double nowJD = kUnixEpochJD + static_cast<double>(platform::unix_time_now()) / 86400.0;
    // The age is rounded to whole days: 1.4 days reads "1 day old", 0.4 days "less than a day
    // old". A newest epoch in the future gives a negative number and also takes the "less than a
    // day" wording.
    const long days = std::lround(nowJD - newest);
    if (days < 1) return "elements kept (less than a day old)";
    return "elements kept (" + std::to_string(days) + (days == 1 ? " day old)" : " days old)");
}

// What one source contributed. kind starts as Failed, so a path that sets just a reason counts as
// a failure; body holds sets to merge when kind is Fresh. validators go into the next state
// whatever the kind: the new ones for Fresh, otherwise those held before.
struct SourceResult {
    enum class Kind { Fresh, Current, Failed } kind = Kind::Failed;
    ElementBody body;
    std::string reason;
    bool noNetwork = false;
    std::string detail;
    SourceValidators validators;
};

// The validators of the last update, when they still describe the element file and its sources.
std::vector<SourceValidators> usable_validators(const UpdateState& state, bool haveState, uint64_t fileHash,
                                                const std::vector<std::string>& urls) {
    std::vector<SourceValidators> none(urls.size());
    for (std::size_t k = 0; k < urls.size(); ++k) none[k].Url = urls[k];
    // Validators vouch for a source's sets only while the file still has the hash the last update
    // recorded. If it was edited since, a 304 would leave sets missing, so the sources are asked
    // for in full instead.
    if (!haveState || state.FileHash != fileHash || state.Sources.size() != urls.size()) return none;
    // The lists must agree in order too, because validators are matched by position: a state for
    // A, B against a configuration of B, A gives none. Every source is then fetched whole, and if
    // all succeed the sets of a removed source drop out of the file.
    for (std::size_t k = 0; k < urls.size(); ++k)
        if (state.Sources[k].Url != urls[k]) return none;
    return state.Sources;
}

}  // namespace

UpdateSettings update_settings() {
    UpdateSettings s;
    for (const std::string& url : UPDATE.ElementURL) {
        const std::string_view u = trim_blanks(url);
        // Blank entries are skipped, so sources are numbered by position among the filled ones:
        // with ElementURL(0) and ElementURL(3) set, the latter is source 2.
        if (!u.empty()) s.Urls.emplace_back(u);
    }
    s.ElementFile = SETTINGS.EphemFile.str();
    if (SETTINGS.PlotMode == PlotModeKind::Rocket) s.Problem = "in rocket mode EphemFile names the rocket trajectory";
    s.CaFile = std::string(trim_blanks(UPDATE.ElementCA.view()));
    s.ConnectSeconds = UPDATE.UpdateConnect;
    s.TotalSeconds = UPDATE.UpdateTimeout;
    const double bytes = UPDATE.UpdateMaxMB * 1048576.0;
    // The range is checked before the cast, since converting a double that size_t cannot hold is
    // undefined. A setting of 0 becomes a limit of 1 byte, and 1e15 bytes or more becomes 2^50.
    s.MaxBytes = bytes >= 1.0 && bytes < 1e15 ? static_cast<std::size_t>(bytes)
                                              : (bytes < 1.0 ? 1 : std::size_t{1} << 50);
    return s;
}

std::string url_problem(std::string_view url) {
    // The scheme is compared without regard to case; eight characters are enough for the longer
    // prefix, and a shorter URL just yields a shorter string.
    std::string lowered(url.substr(0, 8));
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t rest = 0;
    if (lowered.rfind("https://", 0) == 0) rest = 8;
    else if (lowered.rfind("http://", 0) == 0) rest = 7;
    else return "is not an http:// or https:// URL";
    // The cast to unsigned keeps bytes above 127 from comparing as negative and being refused as
    // control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 32 || c == 127) return "holds a blank or a control character";
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return "names no host";
    return "";
}

namespace {

// What an update starts from: the element file held, its sets, and the validators still valid for it.
struct Held {
    bool exists = false;
    std::string content;
    std::vector<SourceSet> sets;
    bool haveState = false;
    UpdateState state;
    std::vector<SourceValidators> validators;  // one per source
};

// Without an element file no state is read, so the validators come out empty and each request is
// unconditional.
Held held_file(const UpdateSettings& s) {
    Held h;
    h.exists = read_whole(s.ElementFile, h.content);
    if (h.exists) h.sets = usable_sets(h.content);
    h.haveState = h.exists && read_update_state(state_file_name(s.ElementFile), h.state);
    h.validators = usable_validators(h.state, h.haveState, content_hash(h.content), s.Urls);
    return h;
}

// The configuration's fault that stops an update before anything is fetched; "" when none.
std::string configuration_problem(const UpdateSettings& s) {
    if (!s.Problem.empty()) return "Update: " + s.Problem + " - nothing updated.";
    if (s.Urls.empty()) return "Update: no ElementURL(0..9) in the configuration - nothing to update.";
    if (trim_blanks(s.ElementFile).empty()) return "Update: no EphemFile in the configuration - nothing to update.";
    // One unusable URL stops the whole update, before the other sources are contacted.
    for (const std::string& url : s.Urls)
        if (const std::string why = url_problem(url); !why.empty())
            return "Update: source " + shown(url) + " " + why + " - nothing updated.";
    return "";
}

// Fetches and checks source k (from 0). cancelled is set when the progress function cancels.
SourceResult fetch_source(const UpdateSettings& s, int k, const SourceValidators& held,
                          const ProgressFunction& progress, bool& cancelled) {
    SourceResult r;
    r.validators = held;
    const int n = static_cast<int>(s.Urls.size());
    platform::HttpRequest req;
    req.Url = s.Urls[k];
    req.CaFile = s.CaFile;
    req.ConnectSeconds = s.ConnectSeconds;
    req.TotalSeconds = s.TotalSeconds;
    req.MaxBytes = s.MaxBytes;
    // Both are empty when the held validators no longer apply; the NotModified case below relies
    // on that to tell whether a 304 answers a conditional request.
    req.IfNoneMatch = held.ETag;
    req.IfModifiedSince = held.LastModified;
    if (progress) {
        req.Progress = [&](std::size_t received, std::size_t expected) {
            return progress(UpdateProgress{k + 1, n, s.Urls[k], received, expected});
        };
        // Asked once before connecting, so an update can be cancelled without starting another
        // transfer. The result returned is still Failed, but the caller stops on cancelled before
        // counting it.
        if (!progress(UpdateProgress{k + 1, n, s.Urls[k], 0, 0})) {
            cancelled = true;
            return r;
        }
    }
    const platform::HttpResponse resp = platform::http_get(req);
    switch (resp.Outcome) {
        case platform::HttpOutcome::Cancelled: cancelled = true; break;
        case platform::HttpOutcome::NotModified:
            if (!req.IfNoneMatch.empty() || !req.IfModifiedSince.empty()) {
                r.kind = SourceResult::Kind::Current;
            } else {
                // Nothing was asked conditionally: the file held need not hold this source's sets.
                r.reason = "returned 304 to a request for the whole file";
            }
            break;
        case platform::HttpOutcome::Ok:
            r.body = check_element_body(resp.Body, resp.ContentType);
            if (r.body.Error.empty()) {
                r.kind = SourceResult::Kind::Fresh;
                // New validators are taken only after the body passed its check. Storing them for
                // a rejected body would let the next request be answered with 304 for sets that
                // were never merged.
                r.validators = SourceValidators{s.Urls[k], resp.ETag, resp.LastModified};
            } else {
                r.reason = r.body.Error;
            }
            break;
        default:
            r.reason = transfer_reason(resp, s);
            r.noNetwork = resp.Outcome == platform::HttpOutcome::NoNetwork;
            r.detail = resp.Detail;
            break;
    }
    return r;
}

// Writes the merged sets beside the element file, reads them back and renames them over it. Returns
// why that failed ("" when the file was replaced).
std::string replace_element_file(const std::string& path, const std::string& text, const std::vector<SourceSet>& sets) {
    // Kept like the configuration: its link, mode and owner, or refused.
    platform::ReplacementFile staged(path, platform::LinkPolicy::Follow, true);
    std::string back;
    // The order is what protects the old file: write and complete the staged copy, read it back
    // from disk, compare its sets, and only then commit over the element file. An early return
    // leaves out the commit.
    if (!staged.write(text) || !staged.complete()) return platform::file_failure("replace", path, staged.error());
    if (!read_whole(staged.temp_path(), back)) return platform::file_failure("read back", staged.temp_path(), "");
    if (const std::string diff = check_written(back, sets); !diff.empty())
        return platform::file_failure("replace", path, "it did not read back as written (" + diff + ")");
    if (!staged.commit()) return platform::file_failure("replace", path, staged.error());
    return "";
}

}  // namespace

UpdateReport update_elements(const UpdateSettings& s, const ProgressFunction& progress) {
    UpdateReport report;
    if (const std::string problem = configuration_problem(s); !problem.empty()) {
        report.Lines.push_back(problem);
        return report;
    }
    const Held held = held_file(s);
    const std::string kept = kept_text(held.sets, held.exists);

    const int n = static_cast<int>(s.Urls.size());
    std::vector<SourceResult> results;
    for (int k = 0; k < n; ++k) {
        results.push_back(fetch_source(s, k, held.validators[k], progress, report.Cancelled));
        // Leaving here keeps even the sources already fetched out of the file and the state;
        // ExitStatus stays at its default of 2.
        if (report.Cancelled) {
            report.Lines.push_back("Update cancelled - " + kept + ".");
            return report;
        }
    }
    int fresh = 0, offline = 0;
    for (const SourceResult& r : results) {
        fresh += r.kind == SourceResult::Kind::Fresh;
        report.SourcesCurrent += r.kind == SourceResult::Kind::Current;
        report.SourcesFailed += r.kind == SourceResult::Kind::Failed;
        offline += r.kind == SourceResult::Kind::Failed && r.noNetwork;
    }

    // The merge: the sources fetched in full, over the file held when it stands in for a source
    // whose body did not come (unchanged or failed).
    SetMerge merge;
    std::string text, writeFailure;
    if (fresh > 0) {
        // If a source was unchanged or failed, its sets exist only in the file held, so those go
        // in first and fresh sets replace them when newer. With all sources fresh the held sets
        // are left out, and objects no longer listed disappear.
        if (fresh < n) merge.add(held.sets);
        for (SourceResult& r : results)
            if (r.kind == SourceResult::Kind::Fresh) merge.add(std::move(r.body.Sets));
        text = merged_text(merge.sets());
        // An identical text is not written again, so the file and its modification time stay
        // untouched and Changed remains false.
        if (!held.exists || text != held.content) {
            writeFailure = replace_element_file(s.ElementFile, text, merge.sets());
            report.Changed = writeFailure.empty();
        }
    }

    // After a replacement the age worked out from the old file no longer applies, hence the other
    // wording for a failed source.
    const std::string suffix = report.Changed ? "its old sets kept" : kept;
    // When every source failed for want of a network, one line replaces n lines that would say the
    // same.
    if (report.SourcesFailed == n && offline == n) {
        const std::string& d = results.front().detail;
        report.Lines.push_back("Update failed: no network" + (d.empty() ? "" : " (" + d + ")") + " - " + suffix + ".");
    } else {
        for (int k = 0; k < n; ++k)
            if (results[k].kind == SourceResult::Kind::Failed)
                report.Lines.push_back(
                    "Update failed: " + shown(s.Urls[k]) + " " + results[k].reason + " - " + suffix + ".");
    }
    // Returns with ExitStatus 2 and before the state is saved, so the old state goes on describing
    // the old file and the next update fetches the same sources again.
    if (!writeFailure.empty()) {
        report.Lines.push_back("Update failed: " + writeFailure + " - " + kept + ".");
        return report;
    }

    const int read = fresh + report.SourcesCurrent;
    // With three sources, one fresh, one current and one failed, read is 2 and the status 1; with
    // all three failed, read is 0 and the status 2.
    report.ExitStatus = read == 0 ? 2 : report.SourcesFailed > 0 ? 1 : 0;
    const std::string current =
        std::to_string(report.SourcesCurrent) + " of " + std::to_string(n) + " source" + (n == 1 ? "" : "s") +
        " current" + (report.SourcesFailed > 0 ? ", " + std::to_string(report.SourcesFailed) + " failed" : "");
    if (report.Changed) {
        report.SetsWritten = static_cast<int>(merge.sets().size());
        report.Lines.push_back(
            "Update: " + std::to_string(report.SetsWritten) + (report.SetsWritten == 1 ? " set" : " sets") +
            " written, " + current + " - " + s.ElementFile + ".");
    } else if (read > 0) {
        report.Lines.push_back("Update: no change (" + current + ") - " + kept + ".");
    }

    // Saved even when the file did not change, so that the time of the check moves on. When
    // nothing was read the earlier state stays as it is.
    if (read > 0) {
        UpdateState next;
        next.FileHash = content_hash(report.Changed ? text : held.content);
        // A partial update carries the earlier time over, so update_due goes on counting from the
        // last complete one.
        next.Checked = report.SourcesFailed == 0 ? platform::unix_time_now() : held.state.Checked;
        for (const SourceResult& r : results) next.Sources.push_back(r.validators);
        platform::save_text_file(state_file_name(s.ElementFile), update_state_text(next));
    }
    return report;
}

bool update_due(const UpdateSettings& s, double maxAgeDays) {
    // Written as a negation so that a NaN age also means never.
    if (!(maxAgeDays > 0.0) || s.Urls.empty() || !s.Problem.empty()) return false;
    std::string content;
    if (!read_whole(s.ElementFile, content)) return true;
    int64_t since = 0;
    UpdateState state;
    // The recorded time counts only if the state belongs to the file as it is now and a complete
    // update was recorded; otherwise the file's modification time is used, and if that cannot be
    // had an update is due.
    if (read_update_state(state_file_name(s.ElementFile), state) && state.FileHash == content_hash(content) &&
        state.Checked > 0)
        since = state.Checked;
    else if (!platform::file_modified_unix(s.ElementFile, since)) return true;
    // With maxAgeDays 0.5 the limit is 43200 seconds. A time in the future gives a negative age,
    // which is not due.
    return static_cast<double>(platform::unix_time_now() - since) > maxAgeDays * 86400.0;
}
