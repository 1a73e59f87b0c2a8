#pragma once
// The filter check boxes and the "Use Filter", "Cancel Filter" and "Make Permanent" commands.

#include "core/imagegrid.h"
#include "filters/kernels.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QPushButton;
class QWidget;
class StatusLine;
struct Form1Controls;

namespace crescent {

class FilterDisplay;

struct FilterControls {
    std::array<QCheckBox*, 4> boxes;  // Average, Blur, Crispen, Sharpen: box k chooses mode k
    QPushButton* UseFilter;
    QPushButton* MakePerm;
    QPushButton* CancelFilt;
    std::vector<QWidget*> locked;  // what a preview disables: the layout rows marked so
};

// The filter controls of the main window, with everything a preview disables, so nothing
// can change the image, the filter output, the display settings or the filter choice until
// the preview is kept or dropped.
FilterControls filterControlsOf(const Form1Controls& form1);

class FilterHandlers : public QObject {
    Q_OBJECT
public:
    FilterHandlers(const FilterControls& controls, StatusLine& status, ImageGrid& imgdata, FilterGrid& filtdata,
                   FilterDisplay& display);

    void onFilterBoxClick(FilterMode mode);
    void onUseFilterClick();
    void onCancelFiltClick();
    void onMakePermClick();

    FilterMode filtmode() const { return filtmode_; }

private:
    void showProgressStar();
    void setLockedControlsEnabled(bool enabled);
    void leavePreview();
    QCheckBox* boxOf(FilterMode mode) const { return ui.boxes[static_cast<std::size_t>(mode) - 1]; }

    FilterControls ui;
    StatusLine& status_;
    ImageGrid& imgdata_;
    FilterGrid& filtdata_;
    FilterDisplay& display_;
    FilterMode filtmode_ = FilterMode::None;
    std::int16_t starcount_ = 0;  // stars of the current progress run
};

}  // namespace crescent
