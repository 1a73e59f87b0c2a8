#pragma once
// Which image of a FITS file is shown: its HDU and the plane of a cube, numbered as FITS
// names them (0 is the primary HDU, planes from 1). crescent and crescent-fits2dat read
// "--hdu N" and "--plane K" alike.

#include <optional>
#include <string>

namespace crescent::fits {

struct FrameChoice {
    std::optional<int> hdu;          // none: the first image HDU that holds data
    std::optional<long long> plane;  // none: the first
};

// Whether `name` is "--hdu" or "--plane".
bool isChoiceOption(const std::string& name);

// Takes the value of option `name` into `choice`, or says what is wrong with it.
std::optional<std::string> readChoiceOption(const std::string& name, const std::string& value, FrameChoice& choice);

// Why an image of `planes` planes has no plane `plane`, or nothing when it has.
std::optional<std::string> planeProblem(long long planes, long long plane);

}  // namespace crescent::fits
