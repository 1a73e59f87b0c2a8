#pragma once
// zlevel.ccd: the one-number file through which the main window and the zoom dialog
// exchange the magnification. It lives in the process's current directory.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace crescent {

inline constexpr const char* zlevelFileName = "zlevel.ccd";

// The most bytes a read looks at: the file is one short line.
inline constexpr std::size_t zlevelReadLimit = 4096;

// Creates or replaces the file with the number as one line (" 1 " CR LF for 1). The line
// goes to a new file in the same folder that then takes the name, so a link or pipe of
// that name is replaced, never written through. Returns false, leaving nothing behind,
// when the file cannot be written (a directory of that name, a read-only folder).
bool writeZlevel(float magnification, const std::string& path = zlevelFileName);

// The first number of the file: leading blanks skipped, ending at a blank, comma or line
// end, held in single precision. Nothing when the file is no plain file (a pipe or device
// is never waited on), cannot be read, or holds no number that ends within its first
// zlevelReadLimit bytes.
std::optional<float> readZlevel(const std::string& path = zlevelFileName);

// The number the file's bytes hold, by the rule readZlevel reads with.
std::optional<float> zlevelNumber(std::string_view bytes);

// The magnifications the program works with: 1 to 10.
inline bool isMagnification(float value) { return value >= 1.0f && value <= 10.0f; }

}  // namespace crescent
