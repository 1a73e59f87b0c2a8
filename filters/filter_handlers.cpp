// The filter check boxes and the Use / Cancel / Make Permanent commands.
#include "app/mainwindow.h"

#include "filters/kernels.h"
#include "ui/filelists.h"
#include "ui/picturesurface.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <array>

using namespace crescent;

namespace {

// Runs of this many stars; the row after a full run wipes the strip and adds none.
constexpr std::int16_t starRunLength = 12;

void showProgressStar(PictureSurface& status, std::int16_t& starcount)
{
    if (starcount < starRunLength) {
        status.print(QStringLiteral("*"), false);
        ++starcount;
    } else {
        status.cls();
        starcount = 0;
    }
}

// In mode order: box k chooses filtmode k.
std::array<QCheckBox*, 4> filterBoxes(const Form1Controls& ui)
{
    return {ui.Average, ui.Blur, ui.Crispen, ui.Sharpen};
}

// Everything a preview disables, so nothing can change the image, the filter output, the
// display settings or the filter choice until the preview is kept or dropped.
void setLockedControlsEnabled(const Form1Controls& ui, bool enabled)
{
    QWidget* const locked[] = {
        ui.Picture1, ui.UseFilter, ui.Loadbutton, ui.Display, ui.PrintButton,
        ui.Drive1, ui.Dir1, ui.File1, ui.Text1,
        ui.Average, ui.Blur, ui.Crispen, ui.Sharpen,
        ui.Dboost, ui.Mboost, ui.Bboost, ui.Boostreset,
        ui.Darkest, ui.Brightest, ui.ClickMax, ui.ClickMin,
        ui.Whiteonblack, ui.BlackonWhite, ui.Falserandom, ui.Falserainbow, ui.Contour, ui.FalseTricolor,
        ui.numlevels,
    };
    static_assert(std::size(locked) == 28);
    for (QWidget* control : locked)
        control->setEnabled(enabled);
}

// Steps shared by cancelling and keeping a preview: the commands off, the window unlocked
// (Loadbutton too, whatever Text1 holds), and the ticked box cleared, which drops the choice.
void leavePreview(const Form1Controls& ui)
{
    ui.UseFilter->setEnabled(false);
    ui.MakePerm->setEnabled(false);
    ui.CancelFilt->setEnabled(false);
    setLockedControlsEnabled(ui, true);
    for (QCheckBox* box : filterBoxes(ui))
        box->setChecked(false);
}

}  // namespace

void MainWindow::connectFilterHandlers()
{
    const auto boxes = filterBoxes(ui);
    for (int mode = 1; mode <= 4; ++mode)
        connect(boxes[mode - 1], &QCheckBox::toggled, this, [this, mode] { onFilterBoxClick(mode); });
    connect(ui.UseFilter, &QPushButton::clicked, this, &MainWindow::onUseFilterClick);
    connect(ui.CancelFilt, &QPushButton::clicked, this, &MainWindow::onCancelFiltClick);
    connect(ui.MakePerm, &QPushButton::clicked, this, &MainWindow::onMakePermClick);
}

void MainWindow::onFilterBoxClick(int mode)
{
    const auto boxes = filterBoxes(ui);
    if (boxes[mode - 1]->isChecked()) {
        state_.filtmode = mode;
        ui.UseFilter->setEnabled(true);
        // Clearing the others re-enters this handler for each of them; a box that is not
        // the chosen one leaves the choice alone, so this tick is never undone.
        for (QCheckBox* other : boxes)
            if (other != boxes[mode - 1])
                other->setChecked(false);
    } else if (state_.filtmode == mode) {
        state_.filtmode = 0;
        ui.UseFilter->setEnabled(false);
    }
}

void MainWindow::onUseFilterClick()
{
    const RowFilter filter = rowFilterFor(state_.filtmode);
    if (!filter)
        return;
    ui.LStext->cls();
    state_.starcount = 0;
    auto draw = [this](int x, int y) { plotpix(x, y); };
    for (int ypos = firstFilterRow; ypos <= lastFilterRow; ++ypos) {
        showProgressStar(*ui.LStext, state_.starcount);
        filter(state_.imgdata, state_.filtdata, ypos, draw);
    }
    showStatus(QStringLiteral("Filter finished"));
    closingStep();

    setLockedControlsEnabled(ui, false);
    ui.MakePerm->setEnabled(true);
    ui.CancelFilt->setEnabled(true);
}

void MainWindow::onCancelFiltClick()
{
    ui.LStext->cls();
    state_.starcount = 0;
    for (int y = 0; y <= lastRow; ++y) {
        showProgressStar(*ui.LStext, state_.starcount);
        std::fill_n(state_.filtdata.row(y), gridWidth, 0);
    }
    leavePreview(ui);
    displayPass();
    showStatus(QStringLiteral("Filter cancelled"));
    closingStep();
}

void MainWindow::onMakePermClick()
{
    ui.LStext->cls();
    state_.starcount = 0;
    for (int y = 0; y <= lastRow; ++y) {
        showProgressStar(*ui.LStext, state_.starcount);
        std::copy_n(state_.filtdata.row(y), gridWidth, state_.imgdata.row(y));
    }
    leavePreview(ui);
    showStatus(QStringLiteral("Filter permanent"));
    closingStep();
}
