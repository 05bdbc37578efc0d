// Blank-padded fixed-length text, the text type of every record field of the design.
// Assignment cuts or pads to N characters; comparisons ignore trailing blanks; trimmed() is the text
// less trailing blanks, the length used for output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace fixedtext {
// Cuts or pads s into the n characters at c.
inline void assign(char* c, std::size_t n, std::string_view s) {
    const std::size_t k = s.size() < n ? s.size() : n;
    if (k > 0) std::memmove(c, s.data(), k);  // s may be a view of the field itself
    std::memset(c + k, ' ', n - k);
}
// Length of the n characters at c less trailing blanks. Most fields are mostly blanks: they are
// skipped eight at a time.
inline std::size_t len_trim(const char* c, std::size_t n) {
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    for (uint64_t word; n >= 8; n -= 8) {
        std::memcpy(&word, c + n - 8, sizeof word);
        if (word != kBlanks) break;
    }
    while (n > 0 && c[n - 1] == ' ') --n;
    return n;
}
}  // namespace fixedtext

// Any text less its trailing blanks (the rule of FixedText::trimmed), and less its leading ones too.
inline std::string_view trim_right(std::string_view s) { return s.substr(0, fixedtext::len_trim(s.data(), s.size())); }
inline std::string_view trim_blanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : trim_right(s.substr(first));
}

template <std::size_t N>
struct FixedText {
    std::array<char, N> c;

    FixedText() { c.fill(' '); }
    FixedText(std::string_view s) { assign(s); }
    FixedText(const char* s) { assign(s); }
    FixedText(const std::string& s) { assign(s); }

    FixedText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    FixedText& operator=(const char* s) {
        assign(s);
        return *this;
    }
    FixedText& operator=(const std::string& s) {
        assign(s);
        return *this;
    }

    void assign(std::string_view s) { fixedtext::assign(c.data(), N, s); }

    static constexpr std::size_t size() { return N; }
    char& operator[](std::size_t i) { return c[i]; }
    char operator[](std::size_t i) const { return c[i]; }

    // The whole field, trailing blanks included.
    std::string_view view() const { return std::string_view(c.data(), N); }
    // Length less trailing blanks.
    std::size_t len_trim() const { return fixedtext::len_trim(c.data(), N); }
    std::string_view trimmed() const { return std::string_view(c.data(), len_trim()); }
    std::string str() const { return std::string(trimmed()); }
    bool blank() const { return len_trim() == 0; }

    friend bool operator==(const FixedText& a, std::string_view b) {
        std::size_t n = b.size();
        while (n > 0 && b[n - 1] == ' ') --n;
        return a.trimmed() == b.substr(0, n);
    }
    template <std::size_t M>
    friend bool operator==(const FixedText& a, const FixedText<M>& b) {
        return a.trimmed() == b.trimmed();
    }
};

// A FixedText of any length seen through one type, for tables of fields of several lengths.
struct FixedTextRef {
    char* data;
    std::size_t size;
    template <std::size_t N>
    FixedTextRef(FixedText<N>& t) : data(t.c.data()), size(N) {}
    void assign(std::string_view s) const { fixedtext::assign(data, size, s); }
    std::string_view trimmed() const { return std::string_view(data, fixedtext::len_trim(data, size)); }
};
