#pragma once
// The colour-scheme option buttons, the contour count and the colour bar.

#include "core/colortable.h"
#include "core/levelrule.h"

#include <QObject>

#include <random>

class PictureSurface;
class QLineEdit;
class QRadioButton;

namespace crescent {

// Repaints the colour bar with the colour table over the display range.
class ColourBar {
public:
    virtual void Paintcolorbar() = 0;

protected:
    ~ColourBar() = default;
};

struct SchemeControls {
    QRadioButton* Whiteonblack;
    QRadioButton* BlackonWhite;
    QRadioButton* Contour;
    QLineEdit* numlevels;
    QRadioButton* Falserandom;
    QRadioButton* Falserainbow;
    QRadioButton* FalseTricolor;
    PictureSurface* Colorbar;
};

class SchemeHandlers : public QObject, public ColourBar {
    Q_OBJECT
public:
    SchemeHandlers(const SchemeControls& controls, ColourTable& colortab, const DisplayRange& range);

    void onWhiteonblackClick();
    void onBlackonWhiteClick();
    void onContourClick();
    void onFalserandomClick();
    void onFalserainbowClick();
    void onFalseTricolorClick();
    void onNumlevelsChange();
    void Paintcolorbar() override;

private:
    SchemeControls ui;
    ColourTable& colortab_;
    const DisplayRange& range_;
    std::mt19937 random_;  // never reseeded: the first random table is the same every run
};

}  // namespace crescent
