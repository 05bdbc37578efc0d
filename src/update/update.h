// Fresh element sets from the network: every source of the configuration is downloaded, checked and
// merged into the element file, which is replaced only when the merged file has been written beside
// it and read back set by set. Any failure keeps the old file byte for byte and says why.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct UpdateSettings {
    std::vector<std::string> Urls;  // the sources in the order of their index (ElementURL(0..9))
    std::string ElementFile;        // the file the sets are merged into (EphemFile)
    std::string CaFile;             // CA bundle, empty: the system's store
    double ConnectSeconds = 20.0;
    double TotalSeconds = 300.0;                   // per source
    std::size_t MaxBytes = std::size_t{64} << 20;  // per response
    std::string Problem;                           // a configuration that must not be updated, why; empty: none
};

// The settings of the configuration (UPDATE and SETTINGS.EphemFile). In rocket mode EphemFile names the
// rocket trajectory, which an update must not replace: Problem says so.
UpdateSettings update_settings();

// Why a source URL cannot be used ("" when it can): only http:// and https:// with a host, no blanks
// or control characters.
std::string url_problem(std::string_view url);

struct UpdateReport {
    int ExitStatus = 2;    // 0 every source read, 1 some failed (the others merged), 2 none read or
                           // bad configuration (or the new file could not be written)
    bool Changed = false;  // the element file was replaced
    bool Cancelled = false;
    int SetsWritten = 0;
    int SourcesCurrent = 0;  // unchanged since the last update (a conditional request)
    int SourcesFailed = 0;
    std::vector<std::string> Lines;  // one line per failed source, then the summary
};

struct UpdateProgress {
    int Source = 0, Sources = 0;  // from 1
    std::string Url;
    std::size_t Received = 0, Expected = 0;  // bytes; Expected 0 while unknown
};
// Called during each transfer, at least once a second; false cancels the update (nothing changes).
using ProgressFunction = std::function<bool(const UpdateProgress&)>;

UpdateReport update_elements(const UpdateSettings& settings, const ProgressFunction& progress = {});

// True when UpdateAge asks for an update at the start of a run: some source is configured and the
// element file is older than maxAgeDays (counted from the last update that read every source, else
// from the file's modification time; a missing file is always old). maxAgeDays 0 or less: never.
bool update_due(const UpdateSettings& settings, double maxAgeDays);
