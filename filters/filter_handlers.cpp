// The filter check boxes and the Use / Cancel / Make Permanent commands.
#include "app/mainwindow.h"

#include "display/colortable.h"
#include "display/levelcache.h"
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
#include <memory>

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

QRgb toQRgb(Colour colour) { return qRgb(redOf(colour), greenOf(colour), blueOf(colour)); }

// The levels for the current display settings, made anew when they have changed. Out of
// line: plotpix meets a change at most once per filter pass.
[[gnu::noinline]] LevelCache& remadeLevels(std::unique_ptr<LevelCache>& levels, const WindowState& state)
{
    levels = std::make_unique<LevelCache>(state.darkval, state.brightval, state.boosts);
    return *levels;
}

LevelCache& levelsFor(std::unique_ptr<LevelCache>& levels, const WindowState& state)
{
    if (levels && levels->madeFor(state.darkval, state.brightval, state.boosts)) [[likely]]
        return *levels;
    return remadeLevels(levels, state);
}

// What plotpix needs while a filter pass draws one-pixel dots on Picture1, fixed for the
// whole pass (nothing can change the settings, the colours or the scale meanwhile), so
// each cell is a clamp, two look-ups and a store.
struct PassDrawing {
    const MainWindow* window = nullptr;  // the window whose pass is drawing; none outside a pass
    LevelCache* levels = nullptr;
    std::array<QRgb, levelCount> palette{};
    std::array<QRgb*, gridHeight> pixelRows{};   // where a dot of grid row y lands, or nullptr
    std::array<int, gridWidth> pixelColumns{};   // the same for grid column x, or -1
};

PassDrawing passDrawing;

// Sets passDrawing up for one filter pass and clears it when the pass ends. Wider dots
// keep plotpix's ordinary path.
class PassDrawingScope {
public:
    PassDrawingScope(const MainWindow& window, LevelCache& levels, const ColourTable& colortab, PictureSurface& picture)
    {
        if (picture.drawWidth() != 1)
            return;
        passDrawing.window = &window;
        passDrawing.levels = &levels;
        std::transform(colortab.begin(), colortab.end(), passDrawing.palette.begin(), toQRgb);
        for (int y = 0; y <= lastRow; ++y) {
            const int row = picture.pixelRow(y);
            passDrawing.pixelRows[static_cast<std::size_t>(y)] = row >= 0 ? picture.scanLine(row) : nullptr;
        }
        for (int x = 0; x <= lastColumn; ++x)
            passDrawing.pixelColumns[static_cast<std::size_t>(x)] = picture.pixelColumn(x);
    }
    ~PassDrawingScope() { passDrawing.window = nullptr; }
    PassDrawingScope(const PassDrawingScope&) = delete;
    PassDrawingScope& operator=(const PassDrawingScope&) = delete;
};

}  // namespace

// plotpix lives here, beside the filter pass that calls it for every cell, so the
// compiler can inline it into the kernel loop.
void MainWindow::plotpix(int x, int y)
{
    if (!FilterGrid::contains(x, y))
        return;
    std::int32_t& cell = state_.filtdata.at(x, y);
    cell = std::clamp<std::int32_t>(cell, 0, static_cast<std::int32_t>(maxval));
    if (passDrawing.window == this) [[likely]] {
        const auto level = static_cast<std::size_t>(passDrawing.levels->level(cell));
        QRgb* const row = passDrawing.pixelRows[static_cast<std::size_t>(y)];
        const int column = passDrawing.pixelColumns[static_cast<std::size_t>(x)];
        if (row && column >= 0)
            row[column] = passDrawing.palette[level];
        return;
    }
    // Outside a pass the settings may have changed since the last call: their levels are
    // kept until they do.
    const auto level = static_cast<std::size_t>(levelsFor(plotLevels_, state_).level(cell));
    ui.Picture1->pset(x, y, toQRgb(state_.colortab[level]));
}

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

// Flattened so plotpix and the kernel loop compile into one tight loop per filter.
[[gnu::flatten]] void MainWindow::onUseFilterClick()
{
    if (!rowFilterFor(state_.filtmode))
        return;
    ui.LStext->cls();
    state_.starcount = 0;
    const auto draw = [this](int x, int y) { plotpix(x, y); };
    {
        const PassDrawingScope drawing(*this, levelsFor(plotLevels_, state_), state_.colortab, *ui.Picture1);
        for (int ypos = firstFilterRow; ypos <= lastFilterRow; ++ypos) {
            showProgressStar(*ui.LStext, state_.starcount);
            filterRowOfMode(state_.filtmode, state_.imgdata, state_.filtdata, ypos, draw);
        }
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
