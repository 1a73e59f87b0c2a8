// crescent-fits2dat: converts a FITS image into a Crescent text image. The FITS rows run
// bottom to top and the text's top to bottom, so the last FITS row becomes the first line
// and the picture looks in Crescent as it does in the usual FITS viewers.
#include "fits/fitsimage.h"
#include "fits/imagetext.h"
#include "fits/options.h"
#include "fits/outputfile.h"
#include "fits/window.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

using namespace crescent::fits;

namespace {

constexpr const char* program = "crescent-fits2dat";
// The process's exit codes: failed is for a file that could not be converted, usage for a command
// line that could not be understood.
enum ExitStatus { done = 0, failed = 1, usage = 2 };

// Returns the failed status, so that a caller can report and leave in one statement.
int reportError(const std::string& file, const std::string& what)
{
    std::fprintf(stderr, "%s: %s: %s\n", program, file.c_str(), what.c_str());
    return failed;
}

std::string pixels(long long count, const char* kind)
{
    return std::to_string(count) + " " + kind + (count == 1 ? " pixel" : " pixels");
}

std::string size(long long columns, long long rows) { return std::to_string(columns) + " x " + std::to_string(rows); }

// "m51.fits: 1024 x 1024, 16-bit; wrote the centre 375 x 242 to m51.dat"
std::string summary(const Options& options, const FitsImage& image, long long plane, const Window& window)
{
    // Parts that would say nothing are left out: HDU 0, the plane of a single-plane image, and
    // binning by 1.
    std::string text = options.input;
    if (image.hdu() != 0)
        text += ", HDU " + std::to_string(image.hdu());
    text += ": ";
    for (size_t axis = 0; axis < image.axes().size(); ++axis)
        text += (axis > 0 ? " x " : "") + std::to_string(image.axes()[axis]);
    text += ", " + bitpixText(image.bitpix());
    if (image.planes() > 1)
        text += "; plane " + std::to_string(plane) + " of " + std::to_string(image.planes());
    // Whole division leaves an incomplete last bin out of the count: 1025 pixels binned by 2 read
    // as 512.
    if (window.bin > 1)
        text += "; binned " + size(window.bin, window.bin) + " to "
            + size(image.width() / window.bin, image.height() / window.bin);
    text += "; wrote ";
    const std::string cells = size(window.columns, window.rows);
    // A given corner is named even when the window covers the whole image. The test for "all"
    // compares image pixels, as columns and rows count binned cells.
    if (options.corner)
        text += cells + " from corner " + std::to_string(window.left) + "," + std::to_string(window.bottom);
    else if (window.pixelColumns() == image.width() && window.pixelRows() == image.height())
        text += "all " + cells;
    else
        text += "the centre " + cells;
    return text + " to " + options.output;
}

// Reads and converts everything in memory before the output is touched, so an input that fails
// leaves an existing output as it was. Errors up to then are reported under the input's name,
// those of writing under the output's.
int convert(const Options& options)
{
    std::error_code error;
    // Refuses before the work of reading the image; writeWholeFile is given the force flag again
    // for the moment of writing. With an error code these calls do not throw, and a path that
    // cannot be looked up counts as absent.
    if (!options.force && std::filesystem::exists(options.output, error))
        return reportError(options.output, "exists; --force replaces it");
    // Holds with --force too. The files are compared, not the spelling of their paths, so a link
    // to the input is caught as well.
    if (std::filesystem::equivalent(options.input, options.output, error))
        return reportError(options.output, "is the input file itself");

    // Both outlive the image, which is gone when the try block ends. The summary is composed
    // inside it because it needs the image, but printed only once the output is written.
    std::string summaryText;
    ImageText text;
    try {
        FitsImage image(options.input, options.hdu);
        // Planes count from 1, and the first is taken when none is asked for.
        const long long plane = options.plane.value_or(1);
        if (plane > image.planes())
            throw InputError("has " + std::to_string(image.planes()) + (image.planes() == 1 ? " plane" : " planes")
                + "; there is no plane " + std::to_string(plane));
        const Window window = placeWindow(image.width(), image.height(), options.bin, options.corner);
        const std::vector<double> cells = readWindow(image, plane, window);
        text = imageText(cells, window.columns, window.rows, options.scale);
        summaryText = summary(options, image, plane, window);
    } catch (const InputError& inputError) {
        return reportError(options.input, inputError.what());
    } catch (const std::bad_alloc&) {
        return reportError(options.input, "too large to convert in this memory");
    }

    try {
        writeWholeFile(options.output, text.text, options.force);
    } catch (const OutputError& outputError) {
        return reportError(options.output, outputError.what());
    }
    std::fprintf(stderr, "%s\n", summaryText.c_str());
    if (text.blanks > 0)
        std::fprintf(stderr, "%s: %s written as 0\n", options.input.c_str(), pixels(text.blanks, "blank").c_str());
    if (text.infinities > 0)
        std::fprintf(stderr, "%s: %s written as the largest finite number\n", options.input.c_str(),
            pixels(text.infinities, "infinite").c_str());
    return done;
}

}  // namespace

int main(int argc, char** argv)
{
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Help and version are answers, not errors: they go to standard output with status 0, whereas
    // the summary and the complaints go to standard error.
    if (const auto* request = std::get_if<Request>(&parsed)) {
        if (*request == Request::Help)
            std::fputs(usageText, stdout);
        else
            std::printf("%s %s\n", program, CRESCENT_VERSION);
        return done;
    }
    if (const auto* usageError = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, usageError->message.c_str(), program);
        return usage;
    }
    // With requests and usage errors handled above, Options is what remains; a further kind of
    // result left unhandled would make this get throw.
    return convert(std::get<Options>(parsed));
}
