#include "filters/kernels.h"

namespace crescent {

void averagefilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored)
{
    filterRow(imgdata, filtdata, ypos, AverageCell{}, cellStored);
}

void blurfilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored)
{
    filterRow(imgdata, filtdata, ypos, BlurCell{}, cellStored);
}

void crispenfilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored)
{
    filterRow(imgdata, filtdata, ypos, CrispenCell{}, cellStored);
}

void sharpenfilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored)
{
    filterRow(imgdata, filtdata, ypos, SharpenCell{}, cellStored);
}

RowFilter rowFilterFor(int filtmode)
{
    switch (filtmode) {
    case 1: return averagefilt;
    case 2: return blurfilt;
    case 3: return crispenfilt;
    case 4: return sharpenfilt;
    default: return nullptr;
    }
}

}  // namespace crescent
