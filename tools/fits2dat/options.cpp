/*
 * Turns the argument list into an Options value, a help or version request, or a usage error.
 * parseCommandLine walks the arguments once, gathers file names apart from options and returns at
 * the first thing it cannot accept, so Options comes back only when every argument has passed. The
 * number readers refuse partial matches, and the output name is derived last, once INPUT is known.
 */
#include "tools/fits2dat/options.h"

#include "core/imagegrid.h"
#include "fits/framechoice.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace crescent::fits {

namespace {

// The help gives the grid's size from the grid itself.
const std::string usage = std::string(
    "Usage: crescent-fits2dat [options] INPUT [OUTPUT]\n"
    "Converts a FITS image into a Crescent text image (tab-separated, CR LF, top row first).\n"
    "OUTPUT defaults to INPUT with its extension replaced by .dat (m51.fits.gz gives m51.dat);\n"
    "OUTPUT - writes to standard output. Messages go to standard error.\n"
    "\n"
    "  --hdu N          read HDU N (0 is the primary HDU); default: the first image with data\n"
    "  --plane N        take plane N (1-based) of a cube; default: the first\n"
    "  --bin N          average N x N blocks first (edge pixels that fill no block are dropped)\n"
    "  --corner X,Y     put the window's lower-left corner at FITS pixel X,Y (1-based);\n"
    "                   default: an image larger than ") + std::to_string(gridWidth) + " x " +
    std::to_string(gridHeight) + " gives its centre\n"
    "  --scale MIN,MAX  map MIN..MAX linearly onto 0..65535, rounded to whole counts;\n"
    "                   values below MIN give 0, above MAX 65535\n"
    "  --force          replace an existing OUTPUT file (nothing but a file is replaced)\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Blank (NaN or BLANK) pixels are written as 0. Exit status: 0 done, 1 error, 2 usage.\n";

}  // namespace

// Points into the string above, so it has to stay below it: objects in one file are initialised in
// the order they are written.
const char* const usageText = usage.c_str();

namespace {

template <typename Number>
bool readNumber(std::string_view text, Number& number)
{
    // from_chars ignores the locale and takes no leading space or plus sign. It stops at the first
    // character it cannot use, so "12x" is caught by the end check. It also reads "inf" and "nan",
    // hence the finite test.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(number))
            return false;
    }
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

template <typename Number>
bool readPair(std::string_view text, Number& first, Number& second)
{
    // Only the first comma splits: "3,4,5" leaves "4,5" for the second number, which fails because
    // a number must use its whole text.
    const size_t comma = text.find(',');
    return comma != std::string_view::npos && readNumber(text.substr(0, comma), first)
        && readNumber(text.substr(comma + 1), second);
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    Options options;
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is too short to be an option, so it passes as a file name and can mean
        // standard output.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            names.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Answered on the spot: what follows is not looked at, while an error earlier in the line
        // has already won.
        if (argument == "--help" || argument == "-h")
            return Request::Help;
        if (argument == "--version")
            return Request::Version;
        if (argument == "--force") {
            options.force = true;
            continue;
        }

        // The options with a value take it as "--name VALUE" or "--name=VALUE".
        std::string name = argument;
        std::string value;
        const size_t equals = argument.find('=');
        if (equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        // Checked before the value is fetched, so an unknown option at the end of the line is not
        // reported as lacking a value.
        if (!isChoiceOption(name) && name != "--bin" && name != "--corner" && name != "--scale")
            return UsageError{"unknown option " + name};
        if (equals == std::string::npos) {
            if (i + 1 == arguments.size())
                return UsageError{name + " needs a value"};
            // The next argument is taken whatever it starts with, so "--scale -5,10" gives a
            // negative MIN.
            value = arguments[++i];
        }

        const std::string bad = "bad value for " + name + ": \"" + value + "\"";
        if (isChoiceOption(name)) {
            // Starts from what earlier options set, so writing both fields back keeps whatever
            // readChoiceOption leaves alone.
            FrameChoice choice{options.hdu, options.plane};
            if (const std::optional<std::string> error = readChoiceOption(name, value, choice))
                return UsageError{*error};
            options.hdu = choice.hdu;
            options.plane = choice.plane;
        } else if (name == "--bin") {
            // Far beyond any image's side, and small enough that no window size overflows.
            constexpr long long largestBin = 1'000'000'000;
            if (!readNumber(value, options.bin) || options.bin < 1 || options.bin > largestBin)
                return UsageError{bad + " (a whole number from 1)"};
        } else if (name == "--corner") {
            Corner corner;
            if (!readPair(value, corner.x, corner.y) || corner.x < 1 || corner.y < 1)
                return UsageError{bad + " (X,Y, whole numbers from 1)"};
            options.corner = corner;
        } else {
            ScaleRange scale;
            // Equal ends are refused too: "5,5" would leave no width to map.
            if (!readPair(value, scale.min, scale.max) || !(scale.min < scale.max))
                return UsageError{bad + " (MIN,MAX with MIN below MAX)"};
            options.scale = scale;
        }
    }

    if (names.empty())
        return UsageError{"no INPUT file named"};
    if (names.size() > 2)
        return UsageError{"too many file names (INPUT and OUTPUT at most)"};
    options.input = names[0];
    options.output = names.size() == 2 ? names[1] : defaultOutputName(options.input);
    return options;
}

// Keeps INPUT's folder. "m51.gz" loses .gz and gains .dat; "image.dat" maps to itself, which
// convert then refuses as the input file.
std::string defaultOutputName(const std::string& input)
{
    // A compressed file's ending goes with the one before it: m51.fits.gz gives m51.dat.
    static constexpr std::string_view compressionEndings[] = {".gz", ".fz", ".Z", ".bz2", ".xz"};
    std::filesystem::path name(input);
    const std::string ending = name.extension().string();
    if (std::find(std::begin(compressionEndings), std::end(compressionEndings), ending) != std::end(compressionEndings))
        name.replace_extension();
    return name.replace_extension(".dat").string();
}

}  // namespace crescent::fits
