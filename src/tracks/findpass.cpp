#include "tracks/findpass.h"

#include <string>

#include "astro/julian.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "state/astro.h"
#include "state/console.h"
#include "state/numfmt.h"
#include "state/script.h"
#include "state/settings.h"
#include "tracks/passsearch.h"
#include "tracks/skytable.h"
#include "tracks/tracks.h"

namespace {

const std::string kIndent = "+         ";  // back to the line start, nine blanks

std::string degree() { return std::string(ANSICODES.Degree.view()); }

// The search of one slot from the menus: ESC from the keyboard, the day being searched and the question
// for each pass on the console (slots 1..10); the scratch slot 0 takes the first pass without a word.
class SlotObserver final : public PassObserver {
public:
    explicit SlotObserver(int16_t slot) : slot_(slot) {}

    bool abort_requested() override { return esc_pressed(); }

    void new_day(int16_t year, int16_t month, int16_t day) override {
        if (slot_ > 0)
            write_con(kIndent + ANSICODES.Cyan.str() + format_i(month, 2) + "/" + format_i(day, 2) + "/" +
                      format_i(year, 4));
    }

    PassAnswer offer(const PassRecord& pass) override {
        if (slot_ == 0) return PassAnswer::Accept;
        const LocalStamp& t = pass.PeakLocal;
        // The question shows the date FINDDATE gives for the culmination's instant.
        write_con(kIndent + ANSICODES.Green.str() + format_i(nint(pass.Peak.El), 2) + degree() + " pass found on " +
                  format_i(askMonth(pass), 2) + "-" + format_i(askDay(pass), 2) + "-" + format_i(askYear(pass), 4) +
                  " at " + TIMEMSG(t.Hours, t.Minutes, t.Seconds).substr(0, 8) + " - Accept ([Y]/N)? ");
        // While a script runs the pass is accepted without a question.
        if (!KEYSCRIPT.ScriptLeft.blank() || yes_no(true)) return PassAnswer::Accept;
        CLEAREOP(24);
        return PassAnswer::Reject;
    }

private:
    // FINDDATE's date of the culmination: the stamp's, unless its hour 24 was carried to the next day.
    static int16_t askYear(const PassRecord& p) { return date_of(p).Year; }
    static int16_t askMonth(const PassRecord& p) { return date_of(p).Month; }
    static int16_t askDay(const PassRecord& p) { return date_of(p).Day; }
    static LocalStamp date_of(const PassRecord& p) {
        LocalStamp d;
        double hrs = 0;
        FINDDATE(p.Peak.JD + p.ClockHours / 24.0, d.Year, d.Month, d.Day, hrs);
        return d;
    }

    int16_t slot_;
};

}  // namespace

void FINDPASS(int16_t slot, bool& found, bool& abort, PassRecord* record) {
    auto& T = SATTIMES;
    found = abort = false;
    const LightingRec& L = LIGHTING;
    double startJD = 0, endJD = 0;
    if (slot == 0) {
        startJD = T.SatJD[0];
        endJD = T.SatJD[0] + T.SatDur[0] / 24.0;
    } else {
        // A slot without a start of its own searches from the map instant, as its track is drawn.
        startJD = T.SatJD[slot] != 0.0 ? T.SatJD[slot] : SITETIME.JD;
        endJD = startJD + T.SearchDur;
        write_con(kIndent + ANSICODES.Green.str() + "Searching for next pass of satellite #" + format_i(slot, 2) +
                  ". Hit <ESC> to abort.");
        write_con("");
    }
    // The Moon constraint needs the Sun too: a Moon in the Earth's umbra lights nothing.
    const bool sun = slot == 0 || L.SunCode || L.SunAtSite || L.MoonCode;
    const SkyTables sky = make_sky_tables(startJD, (endJD - startJD) * 1440.0, sun, L.MoonCode);
    const PassSite site = capture_pass_site();
    PassSearch search(SATMODEL, site, sky);
    SlotObserver observer(slot);
    const PassOutcome outcome = search.run(startJD, endJD, observer);
    found = search.offered();
    switch (outcome) {
        case PassOutcome::Failed: ERRORMSG(search.error(), slot); return;
        case PassOutcome::Aborted:
            abort = true;
            if (slot == 0) return;
            write_con(kIndent + ANSICODES.Yellow.str() + "Search aborted by user.");
            DELAY(1.5f);
            return;
        case PassOutcome::Ended:
            if (slot == 0) return;
            write_con(kIndent + ANSICODES.Green.str() +
                      (found ? "No further passes found." : "No acceptable passes found during search interval."));
            DELAY(1.5f);
            return;
        case PassOutcome::Found: break;
    }
    const PassRecord& pass = search.pass();
    T.SatJD[slot] = pass.Rise.JD;
    T.SatDur[slot] = (pass.End.JD - pass.Rise.JD) * 24.0;
    if (slot == 0) {
        if (record) {
            *record = pass;
            record->Norad = SATLIST.NORAD[0].trimmed();
            record->Norad.erase(0, record->Norad.find_first_not_of(' '));
            record->Name = SATLIST.SatName[0].trimmed();
        }
        return;
    }
    SATLIST.SatStatus[slot] = SlotStatus::LoadedWithPass;
    if (SATLIST.Autopoint == slot) SATLIST.Autopoint = 0;
    T.PeakAz[slot] = static_cast<float>(pass.Peak.Az);
    T.PeakElev[slot] = static_cast<float>(pass.Peak.El);
}
