// Where the program's shipped data lives and how a data file name is looked up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Folder of the running executable (from /proc/self/exe); empty when it cannot be read.
std::string executable_dir();

// The folder of the shipped data, found from the executable: "../share/vespra" beside its "bin"
// folder when installed, "share/vespra" beside it in the build tree. Empty when neither exists.
const std::string& data_dir();

// A data file looked up by name: the path used (empty when found nowhere) and every path tried.
struct DataFile {
    std::string path;
    std::vector<std::string> tried;
    bool found() const { return !path.empty(); }
};

// An absolute name is taken as it is. A relative one is looked for in the current folder first (the
// path used is then the name as given), then in the data folder. An empty name is found nowhere
// and tries nothing.
DataFile find_data_file(std::string_view name);

// The paths tried, for a message: "A", "A or B", "A, B or C".
std::string tried_text(const DataFile& file);
// For "NAME not found...": " in " and the paths tried, or nothing when the only one was the name itself
// (an absolute name).
std::string tried_suffix(const DataFile& file, std::string_view name);

// A path shown in a field of width characters: as it is when it fits, else "..." and its end.
std::string shortened_path(std::string_view path, std::size_t width);

}  // namespace platform
