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

// Throws OutputError; an existing file at `path` is replaced only when `replace` is set.
void writeWholeFile(const std::string& path, std::string_view text, bool replace);

}  // namespace crescent::fits
