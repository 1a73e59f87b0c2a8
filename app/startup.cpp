// Start-up and activation of the main window.
#include "app/mainwindow.h"

#include "display/schemehandlers.h"
#include "range/rangehandlers.h"
#include "ui/picturesurface.h"

using namespace crescent;

// Order matters: range is reset before Boostcurve, zoomfac is set before it is stored, and the
// table is filled before Paintcolorbar.
void MainWindow::Form_Load()
{
    state_.range = {};
    state_.zoom.zoomx = 0;
    state_.zoom.zoomy = 0;
    state_.zoom.fullheight = ui.Picture1->scaleHeight();
    state_.zoom.fullwidth = static_cast<float>(ui.Picture1->scaleWidth());
    state_.zoom.zoomfac = 1;
    magnification_.write(state_.zoom.zoomfac);
    range_->Boostcurve();
    state_.colortab.fill(rgb(100, 100, 100));
    schemes_->Paintcolorbar();
}

// Called from event(); brings the stored magnification back into zoomfac.
void MainWindow::Form_Activate()
{
    magnification_.readIntoZoomfac();
}
