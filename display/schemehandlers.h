#pragma once
// The colour-scheme option buttons, the contour count and the colour bar.

#include "core/colortable.h"
#include "core/levelrule.h"
#include "display/colorbar.h"

#include <QObject>

#include <random>

class PictureSurface;
class QLineEdit;
class QRadioButton;

namespace crescent {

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
