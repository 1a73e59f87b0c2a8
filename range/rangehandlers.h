#pragma once
// The display range scroll bars, the brightness boosts and the enhancement curve.

#include "core/levelrule.h"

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
};

// Puts the pixel values the range ends stand for into the range bars' tips; the bars
// themselves show only thousandths of the scale.
void showRangeEnds(QScrollBar& Darkest, QScrollBar& Brightest, const DisplayRange& range);

class RangeHandlers : public QObject, public BoostCurve {
    Q_OBJECT
public:
    RangeHandlers(const RangeControls& controls, DisplayRange& range, ColourBar& colourBar);

    void onDarkestChange();
    void onBrightestChange();
    void onDboostChange();
    void onMboostChange();
    void onBboostChange();
    void onBoostresetClick();
    void Boostcurve() override;

private:
    RangeControls ui;
    DisplayRange& range_;
    ColourBar& colourBar_;
};

}  // namespace crescent
