// Writes the sample images into the directory given as the argument (default: the current
// directory): synthetic star fields as tab-separated text with CR LF line ends.
#include "samples/starfield.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const std::string directory = argc > 1 ? std::string(argv[1]) + "/" : std::string();
    const struct { const char* name; std::uint32_t seed; } samples[] = {
        {"starfield.dat", 1},
        {"starfield2.dat", 7},
    };
    for (const auto& sample : samples) {
        const std::string path = directory + sample.name;
        std::ofstream file(path, std::ios::binary);
        file << crescent::imageFileText(crescent::starField(sample.seed));
        if (!file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
