#pragma once
// zlevel.ccd: the one-number file through which the main window and the zoom dialog
// exchange the magnification. It lives in the process's current directory.

#include <optional>
#include <string>

namespace crescent {

inline constexpr const char* zlevelFileName = "zlevel.ccd";

// Creates or replaces the file with the number as one line (" 1 " CR LF for 1).
// Returns false when the file cannot be written.
bool writeZlevel(float magnification, const std::string& path = zlevelFileName);

// The first number of the file: leading blanks skipped, ending at a blank, comma or line
// end, held in single precision. Nothing when the file cannot be read or holds no number.
std::optional<float> readZlevel(const std::string& path = zlevelFileName);

// The magnifications the program works with: 1 to 10.
inline bool isMagnification(float value) { return value >= 1.0f && value <= 10.0f; }

}  // namespace crescent
