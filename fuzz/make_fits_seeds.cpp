// Writes the seeds of fuzz_fits and fuzz_frame through CFITSIO: small images of every BITPIX,
// with and without scaling and BLANK, a cube, a file whose image comes after a table, and
// tile-compressed images with each compression CFITSIO writes, two larger than the grid.
// Usage: make_fits_seeds FOLDER (existing files of the same names are replaced).

#include <fitsio.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Seed {
    Seed(const char* seedName, int seedBitpix, std::vector<long> seedAxes)
        : name(seedName), bitpix(seedBitpix), axes(std::move(seedAxes))
    {
    }
    Seed& scaled(double scale, double zero)
    {
        bscale = scale;
        bzero = zero;
        return *this;
    }
    Seed& withBlanks(std::optional<long long> blankValue)
    {
        blanks = true;
        blank = blankValue;
        return *this;
    }
    Seed& compressed(int type, std::vector<long> tileSize = {})
    {
        compression = type;
        tile = std::move(tileSize);
        return *this;
    }
    Seed& afterATable()
    {
        afterTable = true;
        return *this;
    }

    const char* name;
    int bitpix;
    std::vector<long> axes;
    double bscale = 1;
    double bzero = 0;
    std::optional<long long> blank;  // BLANK, for an integer image with blanks
    bool blanks = false;             // some pixels are blank (NaN, or BLANK when set)
    int compression = 0;             // 0: a plain image
    std::vector<long> tile;          // empty: CFITSIO's default tiles
    bool afterTable = false;         // a table HDU comes before the image
};

// Stored values that fit every BITPIX, with some variety for the compressors to work on.
std::vector<double> storedValues(const Seed& seed)
{
    long long count = 1;
    for (const long size : seed.axes)
        count *= size;
    std::vector<double> values(static_cast<size_t>(count));
    // A large image changes slowly, so that compressed it stays small.
    const long long step = count > 1000 ? 997 : 1;
    for (long long i = 0; i < count; ++i) {
        double value = static_cast<double>((i / step * 37) % 200) + (seed.bitpix < 0 ? 0.25 * double(i % 4) : 0);
        if (seed.blanks && i % 7 == 3)
            value = seed.blank ? double(*seed.blank) : NAN;
        values[static_cast<size_t>(i)] = value;
    }
    return values;
}

template <typename Pixel>
void writePixels(fitsfile* file, int type, const std::vector<double>& values, int* status)
{
    std::vector<Pixel> pixels(values.begin(), values.end());
    fits_write_img(file, type, 1, LONGLONG(pixels.size()), pixels.data(), status);
}

int write(const std::string& path, const Seed& seed)
{
    std::remove(path.c_str());
    fitsfile* file = nullptr;
    int status = 0;
    fits_create_diskfile(&file, path.c_str(), &status);
    if (seed.afterTable) {
        fits_create_img(file, 8, 0, nullptr, &status);
        char name[] = "FLUX", format[] = "1D";
        char* names[] = {name};
        char* formats[] = {format};
        fits_create_tbl(file, BINARY_TBL, 0, 1, names, formats, nullptr, nullptr, &status);
    }
    if (seed.compression != 0) {
        fits_set_compression_type(file, seed.compression, &status);
        if (!seed.tile.empty()) {
            std::vector<long> tile = seed.tile;
            fits_set_tile_dim(file, int(tile.size()), tile.data(), &status);
        }
    }
    std::vector<long> axes = seed.axes;
    fits_create_img(file, seed.bitpix, int(axes.size()), axes.data(), &status);
    if (seed.bscale != 1 || seed.bzero != 0) {
        double bscale = seed.bscale, bzero = seed.bzero;
        fits_write_key(file, TDOUBLE, "BSCALE", &bscale, nullptr, &status);
        fits_write_key(file, TDOUBLE, "BZERO", &bzero, nullptr, &status);
    }
    if (seed.blank) {
        long long blank = *seed.blank;
        fits_write_key(file, TLONGLONG, "BLANK", &blank, nullptr, &status);
    }
    fits_set_bscale(file, 1, 0, &status);  // the values are written as stored
    // In the image's own type: CFITSIO converts no types into a compressed image.
    const std::vector<double> values = storedValues(seed);
    switch (seed.bitpix) {
    case 8: writePixels<unsigned char>(file, TBYTE, values, &status); break;
    case 16: writePixels<short>(file, TSHORT, values, &status); break;
    case 32: writePixels<int>(file, TINT, values, &status); break;
    case 64: writePixels<LONGLONG>(file, TLONGLONG, values, &status); break;
    case -32: writePixels<float>(file, TFLOAT, values, &status); break;
    default: writePixels<double>(file, TDOUBLE, values, &status); break;
    }
    fits_close_file(file, &status);
    if (status != 0) {
        char text[FLEN_STATUS] = {};
        fits_get_errstatus(status, text);
        std::fprintf(stderr, "make_fits_seeds: %s: %s\n", path.c_str(), text);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_fits_seeds FOLDER\n");
        return 2;
    }
    const std::vector<Seed> seeds = {
        Seed("u8.fits", 8, {6, 4}),
        Seed("i16.fits", 16, {6, 4}),
        Seed("i16-bzero.fits", 16, {6, 4}).scaled(1, 32768),
        Seed("i16-blank.fits", 16, {6, 4}).withBlanks(-999),
        Seed("i32-scaled.fits", 32, {6, 4}).scaled(0.5, -10),
        Seed("i64.fits", 64, {6, 4}),
        Seed("f32-nan.fits", -32, {6, 4}).withBlanks(std::nullopt),
        Seed("f64-scaled.fits", -64, {6, 4}).scaled(2, 1),
        Seed("cube-i16.fits", 16, {5, 4, 3}),
        Seed("after-table.fits", 16, {4, 3}).afterATable(),
        Seed("rice-i16.fits", 16, {8, 6}).compressed(RICE_1),
        Seed("rice-i32-blank.fits", 32, {8, 6}).compressed(RICE_1).withBlanks(-1),
        Seed("rice-f32.fits", -32, {8, 6}).compressed(RICE_1).withBlanks(std::nullopt),
        Seed("rice-wide.fits", 16, {400, 250}).compressed(RICE_1),
        // Wider and taller than the grid, so a frame's window pans and bins.
        Seed("gzip1-u8-frame.fits", 8, {500, 300}).compressed(GZIP_1),
        Seed("gzip1-u8.fits", 8, {8, 6}).compressed(GZIP_1, {4, 3}),
        Seed("gzip1-f64.fits", -64, {8, 6}).compressed(GZIP_1),
        Seed("gzip2-i32.fits", 32, {8, 6}).compressed(GZIP_2),
        Seed("gzip2-f32-cube.fits", -32, {4, 3, 2}).compressed(GZIP_2, {4, 3, 1}),
        Seed("hcompress-i16.fits", 16, {8, 8}).compressed(HCOMPRESS_1, {8, 4}),
        Seed("hcompress-f32.fits", -32, {8, 8}).compressed(HCOMPRESS_1, {8, 8}),
        Seed("plio-i16.fits", 16, {8, 6}).compressed(PLIO_1),
        Seed("plio-i32.fits", 32, {8, 6}).compressed(PLIO_1, {8, 2}),
    };
    int failures = 0;
    for (const Seed& seed : seeds)
        failures += write(std::string(argv[1]) + "/" + seed.name, seed) != 0;
    return failures == 0 ? 0 : 1;
}
