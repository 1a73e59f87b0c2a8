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

RowFilter rowFilterFor(FilterMode filtmode)
{
    switch (filtmode) {
    case FilterMode::Average: return averagefilt;
    case FilterMode::Blur: return blurfilt;
    case FilterMode::Crispen: return crispenfilt;
    case FilterMode::Sharpen: return sharpenfilt;
    case FilterMode::None: break;
    }
    return nullptr;
}

}  // namespace crescent
