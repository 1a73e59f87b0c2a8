#pragma once
// The colour-scheme option buttons, the contour count and the colour bar.

#include "core/colourtable.h"
#include "core/levelrule.h"
#include "display/colourbar.h"

#include <QObject>

#include <cstddef>
#include <random>
#include <vector>

class PictureSurface;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace crescent {

struct ColourScheme;

struct SchemeControls {
    std::vector<QRadioButton*> options;  // one per row of colourSchemes(), in its order
    QLineEdit* numlevels;
    PictureSurface* Colorbar;
};

// The option button of every scheme, found on the main window by its registered name.
std::vector<QRadioButton*> schemeOptionsOf(const QWidget& form1);

class SchemeHandlers : public QObject, public ColourBar {
    Q_OBJECT
public:
    SchemeHandlers(const SchemeControls& controls, ColourTable& colortab, const DisplayRange& range);

    // Click of the option button of scheme `scheme` (an index into colourSchemes()).
    void onSchemeClick(std::size_t scheme);
    void onNumlevelsChange();
    // Selects and builds the scheme of a freshly loaded image.
    void chooseSchemeOnLoad();
    void Paintcolorbar() override;

private:
    void select(const ColourScheme& scheme);

    SchemeControls ui;
    ColourTable& colortab_;
    const DisplayRange& range_;
    std::mt19937 random_;  // never reseeded: the first random table is the same every run
};

}  // namespace crescent
