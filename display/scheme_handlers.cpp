// The colour-scheme option buttons, the contour count and the colour bar.
#include "app/mainwindow.h"

#include "display/colorbar.h"
#include "display/colourschemes.h"
#include "ui/picturesurface.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace crescent;

void MainWindow::connectSchemeHandlers()
{
    // An option button's handler runs when it becomes selected, by the user or from code.
    auto onSelected = [this](QRadioButton* button, void (MainWindow::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    onSelected(ui.Whiteonblack, &MainWindow::onWhiteonblackClick);
    onSelected(ui.BlackonWhite, &MainWindow::onBlackonWhiteClick);
    onSelected(ui.Contour, &MainWindow::onContourClick);
    onSelected(ui.Falserandom, &MainWindow::onFalserandomClick);
    onSelected(ui.Falserainbow, &MainWindow::onFalserainbowClick);
    onSelected(ui.FalseTricolor, &MainWindow::onFalseTricolorClick);
    connect(ui.numlevels, &QLineEdit::textChanged, this, &MainWindow::onNumlevelsChange);
}

void MainWindow::onWhiteonblackClick()
{
    state_.colortab = positiveGrey();
    Paintcolorbar();
}

void MainWindow::onBlackonWhiteClick()
{
    state_.colortab = negativeGrey();
    Paintcolorbar();
}

void MainWindow::onContourClick()
{
    state_.colortab = contourBands(contourStep(ui.numlevels->text().toStdString()));
    Paintcolorbar();
}

void MainWindow::onFalserandomClick()
{
    state_.colortab = randomColours(state_.random);
    Paintcolorbar();
}

void MainWindow::onFalserainbowClick()
{
    state_.colortab = rainbow();
    Paintcolorbar();
}

void MainWindow::onFalseTricolorClick()
{
    state_.colortab = tricolour();
    Paintcolorbar();
}

void MainWindow::onNumlevelsChange()
{
    ui.Contour->setChecked(true);  // runs the contour handler when another scheme was selected
    onContourClick();
}

void MainWindow::Paintcolorbar()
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
        const Colour c = colourBarColumn(state_.colortab, x, state_.darkval, state_.brightval);
        bar.line(x, 0, x, 6, qRgb(redOf(c), greenOf(c), blueOf(c)));
    }
}
