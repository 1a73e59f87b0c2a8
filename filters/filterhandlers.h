#pragma once
// The filter check boxes and the "Use Filter", "Cancel Filter" and "Make Permanent" commands.

#include "core/imagegrid.h"
#include "filters/kernels.h"

#include <QObject>

#include <cstdint>
#include <vector>

class QCheckBox;
class QPushButton;
class PreviewLock;
class QWidget;
class StatusLine;

namespace crescent {

class FilterDisplay;

struct FilterControls {
    std::vector<QCheckBox*> boxes;  // one per row of filterRegistry, in its order
    QPushButton* UseFilter;
    QPushButton* MakePerm;
    QPushButton* CancelFilt;
    PreviewLock* lock;  // on from a preview until it is kept or dropped
};

// The check box of every filter, found on the main window by its registered name.
std::vector<QCheckBox*> filterBoxesOf(const QWidget& form1);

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
    void leavePreview();
    QCheckBox* boxOf(FilterMode mode) const
    {
        return ui.boxes[static_cast<std::size_t>(filterOf(mode) - filterRegistry.data())];
    }

    FilterControls ui;
    StatusLine& status_;
    ImageGrid& imgdata_;
    FilterGrid& filtdata_;
    FilterDisplay& display_;
    FilterMode filtmode_ = FilterMode::None;
    std::int16_t starcount_ = 0;  // stars of the current progress run
};

}  // namespace crescent
