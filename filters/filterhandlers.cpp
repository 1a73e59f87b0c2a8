#include "filters/filterhandlers.h"

#include "display/plotpix.h"
#include "ui/closingstep.h"
#include "ui/layout.h"
#include "ui/previewlock.h"
#include "ui/statusline.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace crescent {

namespace {

// Runs of this many stars; the row after a full run wipes the strip and adds none.
constexpr std::int16_t starRunLength = 12;

}  // namespace

std::vector<QCheckBox*> filterBoxesOf(const QWidget& form1)
{
    std::vector<QCheckBox*> boxes;
    for (const Filter& filter : filterRegistry)
        boxes.push_back(layout::requireChild<QCheckBox>(form1, std::string(filter.control).c_str()));
    return boxes;
}

FilterHandlers::FilterHandlers(const FilterControls& controls, StatusLine& status, ImageGrid& imgdata,
                               FilterGrid& filtdata, FilterDisplay& display)
    : ui(controls), status_(status), imgdata_(imgdata), filtdata_(filtdata), display_(display)
{
    for (const Filter& filter : filterRegistry) {
        QCheckBox* box = boxOf(filter.mode);
        box->setAccessibleDescription(QStringLiteral("Previews the %1 filter when Use Filter is pressed")
                                          .arg(QString::fromUtf8(filter.caption).toLower()));
        connect(box, &QCheckBox::toggled, this, [this, mode = filter.mode] { onFilterBoxClick(mode); });
    }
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

// Steps shared by cancelling and keeping a preview: the commands off, the window unlocked
// (Loadbutton too, whatever Text1 holds), and the ticked box cleared, which drops the choice.
void FilterHandlers::leavePreview()
{
    ui.UseFilter->setEnabled(false);
    ui.MakePerm->setEnabled(false);
    ui.CancelFilt->setEnabled(false);
    ui.lock->set(false);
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
    if (!filterOf(filtmode_))
        return;
    status_.clear();
    starcount_ = 0;
    {
        // A row's cells depend on imgdata alone and nothing shows until the closing step,
        // so computing the row first and then drawing it draws what plotpix per cell would.
        PlotPass pass = display_.plotPass();
        for (int ypos = firstFilterRow; ypos <= lastFilterRow; ++ypos) {
            showProgressStar();
            filterRow(filtmode_, imgdata_, filtdata_, ypos);
            pass.plotRun(ypos, firstFilterColumn, filterColumnCount);
        }
    }
    status_.show(QStringLiteral("Filter finished"));

    // The lock comes before the closing step, so the preview and the greyed window show in
    // one repaint. The closing step handles no user input, so none slips in before the lock.
    ui.lock->set(true);
    ui.MakePerm->setEnabled(true);
    ui.CancelFilt->setEnabled(true);
    closingStep();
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
    // One closing step for the pass and the message: the window repaints once.
    display_.displayPassBeforeClosingStep();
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
