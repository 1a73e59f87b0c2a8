#pragma once
// Writing the output so that its name only ever holds a whole file: the text goes into a
// temporary file in the same folder, which is then renamed.

#include <stdexcept>
#include <string>
#include <string_view>

namespace crescent::fits {

// What went wrong writing the output, said so that it reads after the output's name.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws OutputError. An existing file at `path` (or a symbolic link, which is replaced, not
// its target) is replaced only when `replace` is set; anything else there is never replaced.
void writeWholeFile(const std::string& path, std::string_view text, bool replace);

// Throws OutputError.
void writeStandardOutput(std::string_view text);

}  // namespace crescent::fits
