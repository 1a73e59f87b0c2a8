#pragma once
// The command line of crescent: `crescent [--hdu N] [--plane K] [FILE]`, `--help`,
// `--version`. It is read before any window exists, so the answers that need none come
// without a display.

#include "fits/framechoice.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class MainWindow;

namespace crescent {

struct CommandLine {
    enum class Request { Open, Help, Version, UsageError };
    Request request = Request::Open;
    std::optional<std::string> file;  // Open: the FILE named, as its bytes stand
    fits::FrameChoice choice;         // Open: the HDU and plane of a FITS FILE
    std::string error;                // UsageError: what is wrong
};

// The arguments after the program's name. `--` ends the options, so a FILE may start with "-";
// --hdu and --plane take their value as "--hdu N" or "--hdu=N", as crescent-fits2dat does.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Help, version or a usage error: prints it (help and version to `out`, the error and the
// usage to `err`) and gives the exit status, 0, 2, or 1 when `out` cannot be written.
// Nothing for Open.
std::optional<int> answerWithoutWindow(const CommandLine& line, std::FILE* out, std::FILE* err);

// Start-up as usual, then the FILE named, if any, is loaded and drawn; a FILE that cannot
// be read is also named on `err`, with the reason.
void startWith(MainWindow& form1, const CommandLine& line, std::FILE* err);

extern const char* const usageText;

}  // namespace crescent
