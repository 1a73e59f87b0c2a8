#pragma once
// Sky coordinates of frame pixels from the header's celestial WCS, worked out by wcslib
// (any projection it reads). Right ascension and declination are given in the header's
// own reference system, named when it is not ICRS or FK5 at J2000.

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct wcsprm;

namespace crescent::fits {

class SkyCoordinates {
public:
    // From the header's 80-character cards; without a celestial WCS there are no coordinates.
    explicit SkyCoordinates(const std::string& headerCards);
    ~SkyCoordinates();
    SkyCoordinates(const SkyCoordinates&) = delete;
    SkyCoordinates& operator=(const SkyCoordinates&) = delete;

    bool celestial() const { return celestial_ != nullptr; }

    // Longitude and latitude in degrees at FITS pixel (x, y), 1-based; nothing where the
    // projection has no sky (off a zenithal's horizon) or without a celestial WCS.
    std::optional<std::pair<double, double>> at(double x, double y) const;

    // "RA 13:29:52.70 Dec +47:11:43.0", or "GLON 104.8520 GLAT 68.5606" for other systems.
    std::optional<std::string> textAt(double x, double y) const;

private:
    void takeCelestial(wcsprm& wcs);
    static bool isCelestial(wcsprm& wcs);
    struct WcsFree {
        void operator()(wcsprm* wcs) const;
    };

    int count_ = 0;
    wcsprm* all_ = nullptr;        // what the header describes, freed together
    std::unique_ptr<wcsprm, WcsFree> subset_;  // the primary description's celestial axes alone
    wcsprm* celestial_ = nullptr;  // that subset, or the whole primary description
    std::vector<int> imageAxes_;   // the image axis (1-based) of each of its axes
    bool equatorial_ = false;
    std::string systemNote_;       // " (FK4 B1950)" where the system is not the usual one
};

// 13:29:52.70 for 202.4695833 degrees: hours, minutes, seconds to 0.01.
std::string hoursText(double degrees);
// +47:11:43.0: degrees, arc minutes, arc seconds to 0.1, the sign always written.
std::string degreesText(double degrees);

}  // namespace crescent::fits
