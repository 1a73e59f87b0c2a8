#include "filters/filterhandlers.h"

#include "display/plotpix.h"
#include "ui/closingstep.h"
#include "ui/form1controls.h"
#include "ui/statusline.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>

namespace crescent {

namespace {

// Runs of this many stars; the row after a full run wipes the strip and adds none.
constexpr std::int16_t starRunLength = 12;

constexpr std::array allModes{FilterMode::Average, FilterMode::Blur, FilterMode::Crispen, FilterMode::Sharpen};

}  // namespace

FilterControls filterControlsOf(const Form1Controls& ui)
{
    return {
        {ui.Average, ui.Blur, ui.Crispen, ui.Sharpen},
        ui.UseFilter,
        ui.MakePerm,
        ui.CancelFilt,
        ui.lockedByPreview,
    };
}

FilterHandlers::FilterHandlers(const FilterControls& controls, StatusLine& status, ImageGrid& imgdata,
                               FilterGrid& filtdata, FilterDisplay& display)
    : ui(controls), status_(status), imgdata_(imgdata), filtdata_(filtdata), display_(display)
{
    for (FilterMode mode : allModes)
        connect(boxOf(mode), &QCheckBox::toggled, this, [this, mode] { onFilterBoxClick(mode); });
    connect(ui.UseFilter, &QPushButton::clicked, this, &FilterHandlers::onUseFilterClick);
    connect(ui.CancelFilt, &QPushButton::clicked, this, &FilterHandlers::onCancelFiltClick);
    connect(ui.MakePerm, &QPushButton::clicked, this, &FilterHandlers::onMakePermClick);
}

void FilterHandlers::showProgressStar()
{
    if (starcount_ < starRunLength) {
        status_.append(QStringLiteral("*"));
        ++starcount_;
    } else {
        status_.clear();
        starcount_ = 0;
    }
}

void FilterHandlers::setLockedControlsEnabled(bool enabled)
{
    for (QWidget* control : ui.locked)
        control->setEnabled(enabled);
}

// Steps shared by cancelling and keeping a preview: the commands off, the window unlocked
// (Loadbutton too, whatever Text1 holds), and the ticked box cleared, which drops the choice.
void FilterHandlers::leavePreview()
{
    ui.UseFilter->setEnabled(false);
    ui.MakePerm->setEnabled(false);
    ui.CancelFilt->setEnabled(false);
    setLockedControlsEnabled(true);
    for (QCheckBox* box : ui.boxes)
        box->setChecked(false);
}

void FilterHandlers::onFilterBoxClick(FilterMode mode)
{
    QCheckBox* const clicked = boxOf(mode);
    if (clicked->isChecked()) {
        filtmode_ = mode;
        ui.UseFilter->setEnabled(true);
        // Clearing the others re-enters this handler for each of them; a box that is not
        // the chosen one leaves the choice alone, so this tick is never undone.
        for (QCheckBox* other : ui.boxes)
            if (other != clicked)
                other->setChecked(false);
    } else if (filtmode_ == mode) {
        filtmode_ = FilterMode::None;
        ui.UseFilter->setEnabled(false);
    }
}

void FilterHandlers::onUseFilterClick()
{
    if (!rowFilterFor(filtmode_))
        return;
    status_.clear();
    starcount_ = 0;
    {
        PlotPass pass = display_.plotPass();
        const auto draw = [&pass](int x, int y) { pass.plotpix(x, y); };
        for (int ypos = firstFilterRow; ypos <= lastFilterRow; ++ypos) {
            showProgressStar();
            filterRowOfMode(filtmode_, imgdata_, filtdata_, ypos, draw);
        }
    }
    status_.show(QStringLiteral("Filter finished"));
    closingStep();

    setLockedControlsEnabled(false);
    ui.MakePerm->setEnabled(true);
    ui.CancelFilt->setEnabled(true);
}

void FilterHandlers::onCancelFiltClick()
{
    status_.clear();
    starcount_ = 0;
    for (int y = 0; y <= lastRow; ++y) {
        showProgressStar();
        std::fill_n(filtdata_.row(y), gridWidth, 0);
    }
    leavePreview();
    display_.displayPass();
    status_.show(QStringLiteral("Filter cancelled"));
    closingStep();
}

void FilterHandlers::onMakePermClick()
{
    status_.clear();
    starcount_ = 0;
    for (int y = 0; y <= lastRow; ++y) {
        showProgressStar();
        std::copy_n(filtdata_.row(y), gridWidth, imgdata_.row(y));
    }
    leavePreview();
    status_.show(QStringLiteral("Filter permanent"));
    closingStep();
}

}  // namespace crescent
