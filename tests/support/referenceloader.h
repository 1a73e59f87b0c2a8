#pragma once
// The image file's rules read the slow way, as a reference for the image loader: one
// character at a time, the whole field text kept and read by the reference number grammar
// when its tab or carriage return arrives, what follows the last separator dropped.

#include "referencenumbers.h"

#include "core/imagegrid.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace reference {

struct Position {
    std::int64_t xpos = 0, ypos = 0;
    bool operator==(const Position&) const = default;
};

class Loading {
public:
    explicit Loading(const crescent::ImageGrid& before)
        : grid(before), written(std::size_t(crescent::gridWidth) * crescent::gridHeight, 0)
    {
    }

    void read(char c)
    {
        if (c != '\t' && c != '\r') {
            numtext += c;
            return;
        }
        mostFields = std::max(mostFields, at.xpos + 1);
        rowsReached = std::max(rowsReached, at.ypos + 1);
        if (at.xpos < crescent::gridWidth && at.ypos < crescent::gridHeight) {
            grid.at(int(at.xpos), int(at.ypos)) = parse(numtext);
            written[std::size_t(at.ypos * crescent::gridWidth + at.xpos)] = 1;
        } else if (numtext.find_first_not_of(" \n") != std::string::npos) {
            cropped = true;
        }
        numtext.clear();
        if (c == '\t') {
            ++at.xpos;
        } else {
            at.xpos = 0;
            ++at.ypos;
        }
    }

    void read(std::string_view text)
    {
        for (const char c : text)
            read(c);
    }

    // The block of the grid the stored fields lie in, as {columns, rows}.
    std::pair<int, int> filled() const
    {
        std::pair<int, int> block{0, 0};
        for (int y = 0; y < crescent::gridHeight; ++y)
            for (int x = 0; x < crescent::gridWidth; ++x)
                if (written[std::size_t(y * crescent::gridWidth + x)])
                    block = {std::max(block.first, x + 1), std::max(block.second, y + 1)};
        return block;
    }

    crescent::ImageGrid grid;
    std::vector<std::uint8_t> written;  // one a cell: a field was stored there
    Position at;                        // where the next field goes
    std::int64_t mostFields = 0;        // the most fields ended in one row
    std::int64_t rowsReached = 0;       // the rows a field ended in
    bool cropped = false;               // a field with more than blanks fell outside the grid

private:
    std::string numtext;
};

}  // namespace reference
