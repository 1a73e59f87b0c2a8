// crescent-fits2dat: converts a FITS image into a Crescent text image. The FITS rows run
// bottom to top and the text's top to bottom, so the last FITS row becomes the first line
// and the picture looks in Crescent as it does in the usual FITS viewers.
#include "tools/fits2dat/conversion.h"
#include "tools/fits2dat/outputfile.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

using namespace crescent::fits;

namespace {

constexpr const char* program = "crescent-fits2dat";
enum ExitStatus { done = 0, failed = 1, usage = 2 };

int reportError(const std::string& file, const std::string& what)
{
    std::fprintf(stderr, "%s: %s: %s\n", program, file.c_str(), what.c_str());
    return failed;
}

std::string pixels(long long count, const char* kind)
{
    return std::to_string(count) + " " + kind + (count == 1 ? " pixel" : " pixels");
}

int convert(const Options& options)
{
    // The input first: a file that cannot be converted is reported as such, whatever the output.
    Conversion conversion;
    try {
        FitsImage image(options.input, options.hdu);
        conversion = convertImage(image, options);
    } catch (const InputError& inputError) {
        return reportError(options.input, inputError.what());
    } catch (const std::bad_alloc&) {
        return reportError(options.input, "too large to convert in this memory");
    }

    try {
        if (options.output == standardOutput) {
            writeStandardOutput(conversion.text.text);
        } else {
            std::error_code error;
            if (std::filesystem::equivalent(options.input, options.output, error))
                return reportError(options.output, "is the input file itself");
            writeWholeFile(options.output, conversion.text.text, options.force);
        }
    } catch (const OutputError& outputError) {
        return reportError(options.output == standardOutput ? "standard output" : options.output, outputError.what());
    }
    const ImageText& text = conversion.text;
    std::fprintf(stderr, "%s\n", conversion.summary.c_str());
    const char* input = options.input.c_str();
    if (text.blanks > 0)
        std::fprintf(stderr, "%s: %s written as 0\n", input, pixels(text.blanks, "blank").c_str());
    if (text.infinities > 0)
        std::fprintf(stderr, "%s: %s written as the largest finite number\n", input,
            pixels(text.infinities, "infinite").c_str());
    if (text.below > 0 || text.above > 0)
        std::fprintf(stderr, "%s: %lld %s below 0 and %lld above 65535; --scale MIN,MAX maps MIN..MAX onto 0..65535\n",
            input, text.below, text.below == 1 ? "value" : "values", text.above);
    return done;
}

}  // namespace

int main(int argc, char** argv)
{
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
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
    return convert(std::get<Options>(parsed));
}
