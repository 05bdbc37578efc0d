#include "tracks/report_text.h"

#include <array>
#include <cmath>
#include <utility>

#include "astro/julian.h"
#include "state/charset.h"
#include "state/console.h"
#include "state/numfmt.h"
#include "tracks/passfields.h"

namespace {

// The line is built in a fixed buffer: the all-satellite search of a large catalogue writes hundreds of
// thousands of them on one thread. The fields follow format_i and format_z (right-aligned, blank or zero
// filled, asterisks when the number does not fit).
struct LineBuffer {
    char text[160];
    std::size_t n = 0;
    void put(char c) {
        if (n < sizeof text) text[n++] = c;
    }
    void fill(std::size_t count, char c) {
        for (; count > 0; --count) put(c);
    }
    void put(std::string_view s) {
        for (char c : s) put(c);
    }
    void put_int(long long v, int w, char pad) {
        // Most fields: two columns and a number that fits them.
        if (w == 2 && v >= 0 && v < 100 && n + 2 <= sizeof text) {
            text[n] = v < 10 ? pad : static_cast<char>('0' + v / 10);
            text[n + 1] = static_cast<char>('0' + v % 10);
            n += 2;
            return;
        }
        char digits[24];
        int k = 0;
        const bool negative = v < 0;
        unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v)
                                        : static_cast<unsigned long long>(v);
        do {
            digits[k++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        const int len = k + (negative ? 1 : 0);
        if (len > w || (negative && pad == '0')) {
            fill(static_cast<std::size_t>(w), '*');
            return;
        }
        fill(static_cast<std::size_t>(w - len), pad);
        if (negative) put('-');
        while (k > 0) put(digits[--k]);
    }
};

// nint(x) without the library call for the azimuths and elevations of every line: x - trunc(x) is
// exact, so its comparison with one half rounds as llround does.
long long whole_degrees(double x) {
    if (!(std::fabs(x) < 1e9)) return nint(x);
    auto n = static_cast<long long>(x);
    const double rest = x - static_cast<double>(n);
    if (rest >= 0.5) ++n;
    else if (rest <= -0.5) --n;
    return n;
}

// v in two columns, blank or zero filled, for 0 <= v < 100.
void two_digits(char* at, int v, char pad) {
    static constexpr auto kPairs = [] {
        std::array<char, 200> d{};
        for (int k = 0; k < 100; ++k) {
            d[2 * k] = static_cast<char>('0' + k / 10);
            d[2 * k + 1] = static_cast<char>('0' + k % 10);
        }
        return d;
    }();
    at[0] = v < 10 ? pad : kPairs[2 * v];
    at[1] = kPairs[2 * v + 1];
}

bool two_columns(long long v) { return v >= 0 && v < 100; }

// "hh:mm:ss azi° el°", 17 characters.
void place_fields(LineBuffer& out, const LocalStamp& t, const PassPoint& p, std::string_view degree) {
    const long long az = whole_degrees(p.Az), el = whole_degrees(p.El);
    // Fields that fit their columns, as nearly all do, are written in place.
    const std::size_t length = 15 + 2 * degree.size();
    if (out.n + length <= sizeof out.text && two_columns(t.Hours) && two_columns(t.Minutes) && two_columns(t.Seconds) &&
        az >= 0 && az < 1000 && two_columns(el)) {
        char* c = out.text + out.n;
        two_digits(c, t.Hours, ' ');
        c[2] = ':';
        two_digits(c + 3, t.Minutes, '0');
        c[5] = ':';
        two_digits(c + 6, t.Seconds, '0');
        c[8] = ' ';
        c[9] = az < 100 ? ' ' : static_cast<char>('0' + az / 100);
        two_digits(c + 10, static_cast<int>(az % 100), az < 100 ? ' ' : '0');
        c += 12;
        degree.copy(c, degree.size());
        c += degree.size();
        *c++ = ' ';
        two_digits(c, static_cast<int>(el), ' ');
        degree.copy(c + 2, degree.size());
        out.n += length;
        return;
    }
    out.put_int(t.Hours, 2, ' ');
    out.put(':');
    out.put_int(t.Minutes, 2, '0');
    out.put(':');
    out.put_int(t.Seconds, 2, '0');
    out.put(' ');
    out.put_int(az, 3, ' ');
    out.put(degree);
    out.put(' ');
    out.put_int(el, 2, ' ');
    out.put(degree);
}

// Days from the start's date to the end's as "+n", empty for the same day.
std::string day_mark(const LocalStamp& start, const LocalStamp& end) {
    if (start.Year == end.Year && start.Month == end.Month && start.Day == end.Day) return {};
    const long long days = nint(JULIAN(end.Year, end.Month, end.Day) - JULIAN(start.Year, start.Month, start.Day));
    return days > 0 ? "+" + std::to_string(days) : std::string();
}

// The line up to its catalogue number, which out then gets.
void append_pass_line(std::string& out, const PassRecord& pass, std::string_view degree) {
    const LocalStamp& r = pass.RiseLocal;
    LineBuffer line;
    line.put_int(r.Month, 2, ' ');
    line.put('/');
    line.put_int(r.Day, 2, ' ');
    line.put('/');
    line.put_int(r.Year % 100, 2, ' ');
    line.put(' ');
    place_fields(line, r, pass.Rise, degree);
    line.fill(2, ' ');
    place_fields(line, pass.PeakLocal, pass.Peak, degree);
    line.fill(2, ' ');
    place_fields(line, pass.EndLocal, pass.End, degree);
    // The day mark, then the catalogue number ending in column 72; a longer one (OMM only) runs past it,
    // one blank after what comes before.
    const std::string mark = day_mark(r, pass.EndLocal);
    line.put(mark);
    const std::size_t used = mark.size() + pass.Norad.size();
    line.fill(used < 8 ? 8 - used : 1, ' ');
    out.append(line.text, line.n);
    out += pass.Norad;
}

class TextReport final : public PassReport {
public:
    explicit TextReport(CheckedFile file) : PassReport(std::move(file)), degree_(pc_to_utf8(ANSICODES.Degree.view())) {}

    // The file is UTF-8: the line is ASCII but for its degree signs and the set's name after it. The
    // record is made in one allocation: room for the line and a name of 50 characters.
    std::string format(const PassRecord& pass) const override {
        std::string record;
        record.reserve(144);
        append_pass_line(record, pass, degree_);
        const std::string_view name = trimmed_name(pass.Name);
        if (!name.empty()) {
            record += ' ';
            append_utf8_text(record, name);
        }
        record += '\n';
        return record;
    }

    bool may_list_by_set() const override { return true; }

private:
    std::string header() const override {
        std::string head = std::string(12, ' ') + "Start of Track     Peak of Track" + std::string(7, ' ') +
                           "End of Track\n";
        head += "  Date  ";
        for (int k = 0; k < 3; ++k) head += "   Time   Azim Elev";
        head += "  NORAD Name\n";
        return head;
    }

    std::string cut_line(std::string_view why) const override { return std::string(why) + "\n"; }

    std::string degree_;
};

}  // namespace

std::string text_pass_line(const PassRecord& pass) {
    std::string line;
    append_pass_line(line, pass, ANSICODES.Degree.view());
    return line;
}

std::unique_ptr<PassReport> make_text_report(CheckedFile file) { return std::make_unique<TextReport>(std::move(file)); }
