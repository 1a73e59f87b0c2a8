/*
 * Sets up the print page and its drawing surface at one fixed size, so drawing and printing can
 * use it without the window being shown.
 */
#include "print/printpage.h"

#include "ui/picturesurface.h"

PrintPage::PrintPage()
{
    setObjectName(QStringLiteral("CCDPrint"));
    setWindowTitle(QStringLiteral("CCD Image Printout"));
    // Twips to pixels at 15 each: 40 across, 46 down.
    move(600 / 15, 690 / 15);
    surface_ = new PictureSurface(this, false);
    surface_->setObjectName(QStringLiteral("CCDPrintSurface"));
    surface_->setSharpCells();  // the page is printed at its own pixel size
    surface_->setBackColor(palette().color(QPalette::Window));
    surface_->setForeColor(palette().color(QPalette::WindowText));
    surface_->setInsideSize(drawingSize);
    surface_->cls();
    resize(drawingSize);
}
