#pragma once
// The command line of crescent-fits2dat: what to read, what to take from it and where to
// write it.

#include "fits/imagetext.h"
#include "fits/window.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace crescent::fits {

struct Options {
    std::string input;
    std::string output;               // INPUT with its extension replaced by .dat unless given; "-": stdout
    std::optional<int> hdu;           // counted as FITS names them: 0 is the primary HDU
    std::optional<long long> plane;   // 1-based
    long long bin = 1;
    std::optional<Corner> corner;
    std::optional<ScaleRange> scale;
    bool force = false;
};

enum class Request { Help, Version };

// What the command line asks for, or the usage error to report.
struct UsageError {
    std::string message;
};
using ParsedCommandLine = std::variant<Options, Request, UsageError>;

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// INPUT's name with its extension replaced by ".dat", a compressed file's two endings both.
std::string defaultOutputName(const std::string& input);

extern const char* const usageText;

}  // namespace crescent::fits
