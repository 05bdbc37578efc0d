// The writers' check of the shared records: who counts as a writer, and what a non-writer is given.
#include <gtest/gtest.h>

#include <type_traits>

#include "state/settings.h"
#include "state/writers.h"

namespace {

struct WriterCase {
    const char* writer;
    const char* owners;
    bool writes;
};

TEST(RecordWriters, AWriterIsAWholeNameOfTheList) {
    const WriterCase cases[] = {
        {"config", "config menu", true},
        {"menu", "config menu", true},
        {"driver", "config menu driver", true},
        {"sky", "config menu", false},
        {"men", "config menu", false},    // a prefix of a writer is not that writer
        {"menus", "config menu", false},  // nor a longer name that starts with one
        {"fig", "config menu", false},    // nor a part of one
        {"", "config menu", false},       // a source compiled without VSP_WRITER
        {"config", "", false},            // a record nobody writes
        {"", "", false},
        {"all", "", true},  // tests and tools set every record up
        {"all", "sky", true},
    };
    for (const WriterCase& c : cases)
        EXPECT_EQ(record_access::writes(c.writer, c.owners), c.writes) << c.writer << " in \"" << c.owners << '"';
}

TEST(RecordWriters, ANonWriterGetsAConstViewOfTheSameRecord) {
    int record = 1;
    auto& writable = record_access::writable_here<true>(record);
    auto& readOnly = record_access::writable_here<false>(record);
    static_assert(!std::is_const_v<std::remove_reference_t<decltype(writable)>>);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(readOnly)>>);
    writable = 2;
    EXPECT_EQ(readOnly, 2);
    EXPECT_EQ(&readOnly, &record);
}

TEST(RecordWriters, TestsWriteEveryRecord) {
    // This binary is compiled as writer "all": the record macro is the record itself.
    static_assert(!std::is_const_v<std::remove_reference_t<decltype(SETTINGS)>>);
    static_assert(!std::is_const_v<std::remove_reference_t<decltype(ZONETABLEPATH)>>);  // no writer in src/
}

}  // namespace
