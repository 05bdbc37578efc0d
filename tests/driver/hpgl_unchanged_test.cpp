// The HP-GL plot files of the shipped examples with label placement off, byte for byte as the program
// has always written them: tests/driver/hpgl/NAME.plt holds each one as written before the screen became
// a back end of the pen layer. Each example is drawn by the program in a folder of its own, under the
// configuration name NAME-Off-plt.cfg that the files' title lines carry.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "../common/run_program.h"

namespace fs = std::filesystem;

namespace {

fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "vespra"; }

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(HpglFiles, ShippedExamplesWithPlacementOffAreUnchanged) {
    const fs::path source(VESPRA_SOURCE_DIR);
    const fs::path dir = fs::temp_directory_path() / ("vsp-hpgl-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    fs::create_directory_symlink(source / "data", dir / "data");
    fs::create_directory_symlink(source / "examples", dir / "examples");
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(source / "tests" / "driver" / "hpgl")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const std::string cfg = name + "-Off-plt.cfg";
        {
            std::istringstream in(read_file(source / "examples" / (name + ".cfg")));
            std::ofstream out(dir / cfg);
            bool script = false;
            for (std::string line; std::getline(in, line);) {
                std::string key = line.substr(0, line.find('='));
                for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (key.rfind("HPGL", 0) == 0 || key.rfind("DECLUTTER", 0) == 0) continue;
                script = script || key == "SCRIPT";
                out << line << "\n";
            }
            out << "HPGL=On\nHPGLFile=out/" << name << "-Off.plt\nDeclutter=Off\n";
            if (!script) out << "Script=F10\n";
        }
        const int rc = vsptest::run_program({"env", "-C", dir.string(), program().string(), "--headless", cfg});
        EXPECT_EQ(rc, 0);
        const std::string want = read_file(entry.path()), got = read_file(dir / "out" / (name + "-Off.plt"));
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(got == want) << "the HP-GL file differs from " << entry.path() << " (" << got.size() << " bytes, "
                                 << want.size() << " expected)";
        ++compared;
    }
    EXPECT_EQ(compared, 11);
    fs::remove_all(dir);
}
