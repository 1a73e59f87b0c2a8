#pragma once
// FITS frames written through CFITSIO for the tests: one image HDU, its values given as
// stored (first axis fastest, bottom row first), header keys added as given.

#include <fitsio.h>

#include <QFile>
#include <QString>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

struct FitsKey {
    std::string name;
    std::variant<double, long long, std::string> value;
};

struct FitsFrame {
    int bitpix = 16;
    long width = 0;
    long height = 0;
    std::vector<double> stored;  // width x height values, or empty for a header without data
    std::vector<FitsKey> keys;   // BSCALE and BZERO here apply to the stored values
    std::vector<long> moreAxes;  // the axes past the second, e.g. {1} for NAXIS3 = 1
    int compression = 0;         // a CFITSIO tile compression (RICE_1 ...); 0: none
};

// A tile-compressed image takes its pixels only in its own type.
template <typename Pixel>
inline void writeFitsPixels(fitsfile* file, int type, const std::vector<double>& stored, int* status)
{
    std::vector<Pixel> pixels(stored.begin(), stored.end());
    fits_write_img(file, type, 1, LONGLONG(pixels.size()), pixels.data(), status);
}

// One HDU after those `file` has: the primary HDU first, then image extensions. A frame of
// width 0 is a header alone (NAXIS = 0), one of height 0 a line (NAXIS = 1).
inline void writeFitsHdu(fitsfile* file, const FitsFrame& frame, int* statusOut)
{
    int& status = *statusOut;
    std::vector<long> axes;
    if (frame.width > 0)
        axes.push_back(frame.width);
    if (frame.height > 0)
        axes.push_back(frame.height);
    axes.insert(axes.end(), frame.moreAxes.begin(), frame.moreAxes.end());
    fits_set_compression_type(file, frame.compression, &status);
    fits_create_img(file, frame.bitpix, int(axes.size()), axes.data(), &status);
    for (const FitsKey& key : frame.keys) {
        if (const auto* number = std::get_if<double>(&key.value)) {
            double value = *number;
            fits_write_key(file, TDOUBLE, key.name.c_str(), &value, nullptr, &status);
        } else if (const auto* whole = std::get_if<long long>(&key.value)) {
            long long value = *whole;
            fits_write_key(file, TLONGLONG, key.name.c_str(), &value, nullptr, &status);
        } else {
            fits_write_key(file, TSTRING, key.name.c_str(), const_cast<char*>(std::get<std::string>(key.value).c_str()),
                           nullptr, &status);
        }
    }
    if (!frame.stored.empty()) {
        fits_set_bscale(file, 1, 0, &status);  // the stored values as they are
        switch (frame.compression ? frame.bitpix : 0) {
        case 0: writeFitsPixels<double>(file, TDOUBLE, frame.stored, &status); break;
        case 8: writeFitsPixels<unsigned char>(file, TBYTE, frame.stored, &status); break;
        case 16: writeFitsPixels<short>(file, TSHORT, frame.stored, &status); break;
        case 32: writeFitsPixels<int>(file, TINT, frame.stored, &status); break;
        case -32: writeFitsPixels<float>(file, TFLOAT, frame.stored, &status); break;
        default: writeFitsPixels<double>(file, TDOUBLE, frame.stored, &status); break;
        }
    }
}

// `path` ending in ".gz" is written gzip-compressed.
inline bool writeFitsFile(const QString& path, const std::vector<FitsFrame>& hdus)
{
    fitsfile* file = nullptr;
    int status = 0;
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    fits_create_file(&file, name.constData(), &status);
    for (const FitsFrame& frame : hdus)
        writeFitsHdu(file, frame, &status);
    fits_close_file(file, &status);
    return status == 0;
}

inline bool writeFitsFrame(const QString& path, const FitsFrame& frame) { return writeFitsFile(path, {frame}); }

// A width x height frame whose stored value at FITS pixel (x, y), 1-based, is value(x, y).
inline FitsFrame frameOf(int bitpix, long width, long height, const std::function<double(long, long)>& value)
{
    FitsFrame frame;
    frame.bitpix = bitpix;
    frame.width = width;
    frame.height = height;
    frame.stored.reserve(std::size_t(width * height));
    for (long y = 1; y <= height; ++y)
        for (long x = 1; x <= width; ++x)
            frame.stored.push_back(value(x, y));
    return frame;
}
