// Any bytes as a FITS file, opened in memory and taken through crescent-fits2dat's whole
// reading path: the HDU chosen (the first image with data, and one named by the input's last
// byte), its headers and tiles checked, a plane read through a window, plain and binned,
// unscaled and scaled, and written as text. Each run converts or says why not: a crash, a
// sanitizer report or a leak is a finding, and so is the same image read twice giving two
// texts (pixels made of whatever the heap held).

#include "tools/fits2dat/conversion.h"

#include "fuzz/fuzzcheck.h"

#include <fitsio.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

using namespace crescent::fits;

namespace {

// CFITSIO is built without coverage hooks, so the fuzzer cannot see into it; the reasons it
// and the checks give for refusing an input are marked instead, so that a new reason counts
// as new ground. Only the words count, not numbers, quoted texts or keywords' values, or
// every tile number and every mutated text would be new ground too.
constexpr size_t outcomeCount = 1024;
__attribute__((section("__libfuzzer_extra_counters"))) std::uint8_t outcomes[outcomeCount];

void count(const std::string& outcome)
{
    std::string words;
    bool quoted = false;
    for (const char c : outcome) {
        quoted = quoted != (c == '\'');
        if (!quoted && !std::isdigit(static_cast<unsigned char>(c)))
            words += c;
    }
    words = words.substr(0, words.find(" = "));  // a keyword's name, not what it holds
    outcomes[std::hash<std::string>{}(words) % outcomeCount] = 1;
}

// The text of plane 1 as the default options write it, or nothing when that is refused.
std::optional<std::string> convert(FitsImage& image, const Options& options)
{
    try {
        Conversion conversion = convertImage(image, options);
        count("converted");
        return std::move(conversion.text.text);
    } catch (const InputError& error) {
        count(error.what());
    }
    return std::nullopt;
}

struct OpenedImage {
    std::optional<FitsImage> image;
    void* memory = nullptr;
    ~OpenedImage()
    {
        image.reset();  // closes the file before its memory goes
        std::free(memory);
    }
};

// CFITSIO may keep and resize the memory it reads, so it gets a copy of its own. Its memory
// driver reads whole 2880-byte blocks, even past the memory's end: the copy fills the last
// block with zeros, as CFITSIO does for a file on disk.
void open(OpenedImage& opened, const std::uint8_t* data, size_t size, std::optional<int> hdu)
{
    constexpr size_t block = 2880;
    size_t memorySize = size == 0 ? block : (size + block - 1) / block * block;
    opened.memory = std::calloc(memorySize, 1);
    if (size > 0)
        std::memcpy(opened.memory, data, size);
    fitsfile* file = nullptr;
    int status = 0;
    if (fits_open_memfile(&file, "fuzz.fits", READONLY, &opened.memory, &memorySize, 0, nullptr, &status) != 0) {
        fits_clear_errmsg();
        count("not a FITS file");
        return;
    }
    try {
        opened.image.emplace(file, static_cast<long long>(size), hdu);
    } catch (const InputError& error) {
        count(error.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Options plain;
    plain.input = "fuzz.fits";
    plain.output = "fuzz.dat";

    OpenedImage first;
    open(first, data, size, std::nullopt);
    std::optional<std::string> text;
    if (first.image) {
        text = convert(*first.image, plain);
        Options binned = plain;
        binned.bin = 2;
        binned.corner = Corner{1, 1};
        binned.scale = ScaleRange{0, 1000};
        binned.plane = first.image->planes();
        convert(*first.image, binned);
    }

    OpenedImage named;
    open(named, data, size, size > 0 ? data[size - 1] % 3 : 0);
    if (named.image) {
        const std::optional<std::string> again = convert(*named.image, plain);
        if (first.image && first.image->hdu() == named.image->hdu())
            require(text == again, "the same HDU read twice gave two texts", again.value_or("(refused)"));
    }
    return 0;
}
