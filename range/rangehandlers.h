#pragma once
// The display range scroll bars, the brightness boosts and the enhancement curve.

#include "core/imageextent.h"
#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "core/valueunits.h"
#include "range/autorange.h"

#include <QObject>

class PictureSurface;
class QPushButton;
class QScrollBar;

namespace crescent {

class ColourBar;

// Redraws the enhancement curve in Picture3.
class BoostCurve {
public:
    virtual void Boostcurve() = 0;

protected:
    ~BoostCurve() = default;
};

struct RangeControls {
    QScrollBar* Darkest;
    QScrollBar* Brightest;
    QScrollBar* Dboost;
    QScrollBar* Mboost;
    QScrollBar* Bboost;
    QPushButton* Boostreset;
    PictureSurface* Picture3;
    QPushButton* Display;  // pressed once the auto range is set
};

// Puts the pixel values the range ends stand for, in the image's own units, into the range
// bars' tips, with the key that sets them from the image; the bars themselves show only
// thousandths of the scale.
void showRangeEnds(QScrollBar& Darkest, QScrollBar& Brightest, const DisplayRange& range, const ValueUnits& units);

class RangeHandlers : public QObject, public BoostCurve {
    Q_OBJECT
public:
    // `units`: what the grid's values stand for, the range ends being grid values.
    RangeHandlers(const RangeControls& controls, DisplayRange& range, ColourBar& colourBar, const ImageGrid& imgdata,
                  const ImageExtent& extent, const ValueUnits& units);

    void onDarkestChange();
    void onBrightestChange();
    void onDboostChange();
    void onMboostChange();
    void onBboostChange();
    void onBoostresetClick();
    void Boostcurve() override;

public slots:
    // Ctrl+R: the range becomes the auto range of the cells the last load filled; the bars
    // move there as a click-set moves them, then DISPLAY/REFRESH is pressed. Nothing
    // happens when no cell holds a finite value; the filter preview locks its key.
    void applyAutoRange();
    // The same range without the display pass, for an image just loaded: its status stays.
    // False when nothing changed (no finite value).
    bool setAutoRange();
    // The same as applyAutoRange with the zscale range of those cells (range/zscale.h).
    void applyZscaleRange();

private:
    using RangeRule = std::optional<RangeEnds> (*)(const ImageGrid&, const ImageExtent&);
    bool setRangeBy(RangeRule rule);

    RangeControls ui;
    DisplayRange& range_;
    ColourBar& colourBar_;
    const ImageGrid& imgdata_;
    const ImageExtent& extent_;
    const ValueUnits& units_;
};

}  // namespace crescent
