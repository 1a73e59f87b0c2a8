#include "fits/skycoordinates.h"

#include <wcslib/wcs.h>
#include <wcslib/wcsfix.h>
#include <wcslib/wcshdr.h>
#include <wcslib/wcsmath.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace crescent::fits {
namespace {

constexpr int cardLength = 80;

std::string trimmed(const char* text)
{
    std::string value(text);
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return value;
}

std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Nothing for the systems coordinates are usually given in; otherwise the system's name
// and equinox, as the FITS standard's defaults fill them in.
std::string systemNote(const wcsprm& wcs)
{
    std::string system = trimmed(wcs.radesys);
    const bool hasEquinox = !undefined(wcs.equinox);
    // With no system named, an equinox of 1950 gives FK4 and the note " (FK4 B1950)"; 2000 gives
    // FK5, which needs no note.
    if (system.empty())
        system = !hasEquinox ? "ICRS" : wcs.equinox < 1984 ? "FK4" : "FK5";
    const double equinox = hasEquinox ? wcs.equinox : system.rfind("FK4", 0) == 0 ? 1950 : 2000;
    if (system == "ICRS" || (system == "FK5" && equinox == 2000))
        return {};
    std::string note = " (";
    note += system;
    if (system == "FK5")
        note += " J" + numberText(equinox);
    else if (system.rfind("FK4", 0) == 0)
        note += " B" + numberText(equinox);
    note += ")";
    return note;
}

}  // namespace

SkyCoordinates::SkyCoordinates(const std::string& headerCards)
{
    std::vector<char> header(headerCards.begin(), headerCards.end());
    // A header holds printable ASCII alone; wcslib's reader fails on anything else (a byte
    // beyond ASCII in a comment ends it, or the program).
    for (char& c : header)
        if (c < 0x20 || c > 0x7e)
            c = ' ';
    header.push_back('\0');
    int rejected = 0;
    const int cards = static_cast<int>(headerCards.size() / cardLength);
    if (wcspih(header.data(), cards, WCSHDR_all, 0, &rejected, &count_, &all_) != 0) {
        all_ = nullptr;
        count_ = 0;
        return;
    }
    for (int i = 0; i < count_; ++i) {
        wcsprm& wcs = all_[i];
        if (wcs.alt[0] != ' ' && wcs.alt[0] != '\0')
            continue;
        takeCelestial(wcs);
        if (celestial_) {
            equatorial_ = std::strncmp(celestial_->lngtyp, "RA", 3) == 0
                && std::strncmp(celestial_->lattyp, "DEC", 4) == 0;
            if (equatorial_)
                systemNote_ = systemNote(*celestial_);
        }
        return;
    }
}

void SkyCoordinates::takeCelestial(wcsprm& wcs)
{
    // What astropy fixes too: a CD matrix missing the rows of other axes (CD3_3 would be 0),
    // old date forms, unit spellings, AIPS spectral and celestial conventions (NCP). Each
    // leaves what it cannot fix as it was; wcsset judges the result.
    cdfix(&wcs);
    datfix(&wcs);
    unitfix(0, &wcs);
    spcfix(&wcs);
    celfix(&wcs);
    // The celestial axes alone, so that no other axis (a spectrum, Stokes) can stop them.
    int axes[] = {WCSSUB_LONGITUDE, WCSSUB_LATITUDE};
    int count = 2;
    subset_.reset(new wcsprm{});
    subset_->flag = -1;
    if (wcssub(1, &wcs, &count, axes, subset_.get()) == 0 && count == 2 && isCelestial(*subset_)) {
        celestial_ = subset_.get();
        imageAxes_.assign(axes, axes + count);
        return;
    }
    subset_.reset();
    // Celestial axes mixed with another by the matrix do not come apart: all axes together.
    if (isCelestial(wcs)) {
        celestial_ = &wcs;
        for (int axis = 1; axis <= wcs.naxis; ++axis)
            imageAxes_.push_back(axis);
    }
}

bool SkyCoordinates::isCelestial(wcsprm& wcs) { return wcsset(&wcs) == 0 && wcs.lng >= 0 && wcs.lat >= 0; }

void SkyCoordinates::WcsFree::operator()(wcsprm* wcs) const
{
    wcsfree(wcs);
    delete wcs;
}

SkyCoordinates::~SkyCoordinates()
{
    if (all_)
        wcsvfree(&count_, &all_);
}

std::optional<std::pair<double, double>> SkyCoordinates::at(double x, double y) const
{
    if (!celestial_)
        return std::nullopt;
    // Axes past the second at their first pixel: the frame is the first plane.
    std::vector<double> pixel;
    for (const int axis : imageAxes_)
        pixel.push_back(axis == 1 ? x : axis == 2 ? y : 1.0);
    std::vector<double> image(pixel.size()), world(pixel.size());
    double phi = 0, theta = 0;
    int status = 0;
    if (wcsp2s(celestial_, 1, int(pixel.size()), pixel.data(), image.data(), &phi, &theta, world.data(), &status) != 0)
        return std::nullopt;
    const double longitude = world[size_t(celestial_->lng)];
    const double latitude = world[size_t(celestial_->lat)];
    if (!std::isfinite(longitude) || !std::isfinite(latitude))
        return std::nullopt;
    return std::pair{longitude, latitude};
}

std::optional<std::string> SkyCoordinates::textAt(double x, double y) const
{
    const auto position = at(x, y);
    if (!position)
        return std::nullopt;
    if (equatorial_)
        return "RA " + hoursText(position->first) + " Dec " + degreesText(position->second) + systemNote_;
    char text[96];
    std::snprintf(text, sizeof text, "%s %.4f %s %.4f", trimmed(celestial_->lngtyp).c_str(),
                  std::fmod(std::fmod(position->first, 360) + 360, 360), trimmed(celestial_->lattyp).c_str(),
                  position->second);
    return text;
}

namespace {

// Hours or degrees, minutes, and seconds in `decimals` decimals from a whole count of the
// smallest step, so a rounding up carries into the minutes and hours.
std::string sexagesimal(long long steps, int decimals)
{
    long long perSecond = 1;
    for (int i = 0; i < decimals; ++i)
        perSecond *= 10;
    const long long perMinute = 60 * perSecond;
    const long long perUnit = 60 * perMinute;
    char text[48];
    // The widths are passed as arguments and padded with zeros, so 5 hundredths print as .05, not
    // .5.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%0*lld.%0*lld", steps / perUnit, steps / perMinute % 60, 2,
                  steps / perSecond % 60, decimals, steps % perSecond);
    return text;
}

}  // namespace

std::string hoursText(double degrees)
{
    const double hours = std::fmod(std::fmod(degrees, 360) + 360, 360) / 15;
    // An hour holds 360000 hundredths of a second: 202.4695833 degrees gives 4859270 steps, which
    // sexagesimal splits into 13, 29 and 52.70.
    auto steps = static_cast<long long>(std::nearbyint(hours * 360000));
    steps %= 24LL * 360000;  // 23:59:59.996 reads 00:00:00.00
    return sexagesimal(steps, 2);
}

std::string degreesText(double degrees)
{
    const auto steps = static_cast<long long>(std::nearbyint(std::fabs(degrees) * 36000));
    // The sign is written apart from the magnitude, so -0.5 keeps its minus although its degrees
    // read 00; an angle that rounds to zero steps, such as -0.00001, gets a plus.
    std::string text(1, degrees < 0 && steps > 0 ? '-' : '+');
    text += sexagesimal(steps, 1);
    return text;
}

}  // namespace crescent::fits
