#include "display/schemehandlers.h"

#include "display/colorbar.h"
#include "display/colourschemes.h"
#include "ui/picturesurface.h"

#include <QLineEdit>
#include <QRadioButton>

namespace crescent {

SchemeHandlers::SchemeHandlers(const SchemeControls& controls, ColourTable& colortab, const DisplayRange& range)
    : ui(controls), colortab_(colortab), range_(range)
{
    // An option button's handler runs when it becomes selected, by the user or from code.
    auto onSelected = [this](QRadioButton* button, void (SchemeHandlers::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    onSelected(ui.Whiteonblack, &SchemeHandlers::onWhiteonblackClick);
    onSelected(ui.BlackonWhite, &SchemeHandlers::onBlackonWhiteClick);
    onSelected(ui.Contour, &SchemeHandlers::onContourClick);
    onSelected(ui.Falserandom, &SchemeHandlers::onFalserandomClick);
    onSelected(ui.Falserainbow, &SchemeHandlers::onFalserainbowClick);
    onSelected(ui.FalseTricolor, &SchemeHandlers::onFalseTricolorClick);
    connect(ui.numlevels, &QLineEdit::textChanged, this, &SchemeHandlers::onNumlevelsChange);
}

void SchemeHandlers::onWhiteonblackClick()
{
    colortab_ = positiveGrey();
    Paintcolorbar();
}

void SchemeHandlers::onBlackonWhiteClick()
{
    colortab_ = negativeGrey();
    Paintcolorbar();
}

void SchemeHandlers::onContourClick()
{
    colortab_ = contourBands(contourStep(ui.numlevels->text().toStdString()));
    Paintcolorbar();
}

void SchemeHandlers::onFalserandomClick()
{
    colortab_ = randomColours(random_);
    Paintcolorbar();
}

void SchemeHandlers::onFalserainbowClick()
{
    colortab_ = rainbow();
    Paintcolorbar();
}

void SchemeHandlers::onFalseTricolorClick()
{
    colortab_ = tricolour();
    Paintcolorbar();
}

void SchemeHandlers::onNumlevelsChange()
{
    ui.Contour->setChecked(true);  // runs the contour handler when another scheme was selected
    onContourClick();
}

void SchemeHandlers::Paintcolorbar()
{
    // The bar is painted from its right end to its left, so where several positions share a
    // pixel column the leftmost one shows: draw just that one.
    PictureSurface& bar = *ui.Colorbar;
    int drawnColumn = -1;
    for (int x = 0; x <= maxLevel; ++x) {
        const int column = bar.pixelColumn(x);
        if (column == drawnColumn)
            continue;
        drawnColumn = column;
        const Colour c = colourBarColumn(colortab_, x, range_.darkval, range_.brightval);
        bar.line(x, 0, x, 6, qRgb(redOf(c), greenOf(c), blueOf(c)));
    }
}

}  // namespace crescent
