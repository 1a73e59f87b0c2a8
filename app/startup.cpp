// Start-up, activation, the status line and the closing step of the main window.
#include "app/mainwindow.h"

#include "core/zlevelfile.h"
#include "core/colortable.h"
#include "ui/picturesurface.h"
#include "zoom/magnification.h"

#include <QCoreApplication>

using namespace crescent;

void MainWindow::Form_Load()
{
    state_.darkval = 0;
    state_.brightval = maxval;
    state_.zoomx = 0;
    state_.zoomy = 0;
    state_.clickmode = "None";
    state_.boosts = {};
    state_.filtmode = 0;
    state_.fullheight = ui.Picture1->scaleHeight();
    state_.fullwidth = static_cast<float>(ui.Picture1->scaleWidth());
    state_.zoomfac = 1;
    writeMagnification(state_.zoomfac);
    Boostcurve();
    state_.colortab.fill(rgb(100, 100, 100));
    Paintcolorbar();
}

void MainWindow::Form_Activate()
{
    if (zlevelUnwritten_)
        return;  // the file is stale; zoomfac holds the magnification
    const auto magnification = readZlevel();
    if (magnification && isMagnification(*magnification)) {
        state_.zoomfac = *magnification;
        return;
    }
    // Keep the magnification held in memory and say why.
    showStatus(QStringLiteral("ZOOM FILE UNUSABLE"));
    ui.LStext->setToolTip(QStringLiteral("zlevel.ccd is missing or holds no magnification of 1 to 10; the magnification is kept in memory."));
}

bool MainWindow::writeMagnification(float magnification)
{
    if (writeZlevel(magnification)) {
        zlevelUnwritten_ = false;
        return true;
    }
    state_.zoomfac = clampMagnification(magnification);
    zlevelUnwritten_ = true;
    showStatus(QStringLiteral("ZOOM FILE NOT WRITTEN"));
    ui.LStext->setToolTip(QStringLiteral("zlevel.ccd cannot be written here; the magnification is kept in memory."));
    return false;
}

void MainWindow::showStatus(const QString& text)
{
    ui.LStext->setToolTip(QString());  // a longer explanation belongs to one message only
    ui.LStext->cls();
    ui.LStext->print(text);
}

void MainWindow::closingStep()
{
    // Let what a pass drew show; input that arrived meanwhile waits until the handler returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
