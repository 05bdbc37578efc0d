// The main of every test binary: before each test, every shared record is put back as the program
// starts with it, so that a test passes alone, after any other and in any order (--gtest_shuffle).
// (The working folder is the tests' own: some suites move into a scratch folder once and stay there.)
#include <gtest/gtest.h>
#include <signal.h>

#include <type_traits>

#include "state_headers.inc"

namespace {

// The records' values when the binary started.
struct Initial {
#define VSP_RECORD(name) std::remove_cvref_t<decltype(name)> name##_ = name;
#include "state_records.inc"
#undef VSP_RECORD
};

class ResetRecords : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
#define VSP_RECORD(name) name = initial_.name##_;
#include "state_records.inc"
#undef VSP_RECORD
    }

private:
    Initial initial_;
};

}  // namespace

int main(int argc, char** argv) {
    // A binary started in the background by a shell without job control, or under nohup, inherits
    // SIGINT or SIGHUP ignored, and the program rightly keeps a signal it was given ignored: the tests
    // that send these signals need them as a terminal delivers them, whatever started the binary.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, SIG_DFL);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetRecords);
    return RUN_ALL_TESTS();
}
