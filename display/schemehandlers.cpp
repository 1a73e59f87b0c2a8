#include "display/schemehandlers.h"

#include "display/colourbar.h"
#include "display/colourschemes.h"
#include "ui/layout.h"
#include "ui/picturesurface.h"

#include <QLineEdit>
#include <QRadioButton>

#include <string>

namespace crescent {

std::vector<QRadioButton*> schemeOptionsOf(const QWidget& form1)
{
    std::vector<QRadioButton*> options;
    for (const ColourScheme& scheme : colourSchemes())
        options.push_back(layout::requireChild<QRadioButton>(form1, scheme.control));
    return options;
}

SchemeHandlers::SchemeHandlers(const SchemeControls& controls, ColourTable& colortab, const DisplayRange& range)
    : ui(controls), colortab_(colortab), range_(range)
{
    for (std::size_t scheme = 0; scheme < ui.options.size(); ++scheme)
        ui.options[scheme]->setAccessibleDescription(
            colourSchemes()[scheme].readsNumlevels
                ? QStringLiteral("Colour scheme: bands of the number of levels in the box beside it")
                : QStringLiteral("Colour scheme"));
    // An option button's handler runs when it becomes selected, by the user or from code.
    for (std::size_t scheme = 0; scheme < ui.options.size(); ++scheme)
        connect(ui.options[scheme], &QRadioButton::toggled, this, [this, scheme](bool checked) {
            if (checked)
                onSchemeClick(scheme);
        });
    connect(ui.numlevels, &QLineEdit::textChanged, this, &SchemeHandlers::onNumlevelsChange);
}

void SchemeHandlers::onSchemeClick(std::size_t scheme)
{
    const std::string numlevelsText = ui.numlevels->text().toStdString();
    SchemeInputs inputs{random_, numlevelsText};
    colortab_ = colourSchemes()[scheme].fill(inputs);
    Paintcolorbar();
}

// Selecting runs the scheme's handler only when another was selected; the table is built
// again in any case.
void SchemeHandlers::select(const ColourScheme& scheme)
{
    const auto index = static_cast<std::size_t>(&scheme - colourSchemes().data());
    ui.options[index]->setChecked(true);
    onSchemeClick(index);
}

void SchemeHandlers::onNumlevelsChange() { select(schemeOfNumlevels()); }

void SchemeHandlers::chooseSchemeOnLoad() { select(schemeOnLoad()); }

void SchemeHandlers::Paintcolorbar()
{
    // The bar is painted from its right end to its left, so where several positions share a
    // pixel column the leftmost one shows: draw just that one.
    PictureSurface& bar = *ui.Colorbar;
    int drawnColumn = -1;
    for (int x = 0; x <= maxLevel; ++x) {
        const int column = bar.pixelColumn(x);
        if (column == drawnColumn)
            continue;
        drawnColumn = column;
        const Colour c = colourBarColumn(colortab_, x, range_.darkval, range_.brightval);
        bar.line(x, 0, x, 6, qRgb(redOf(c), greenOf(c), blueOf(c)));
    }
}

}  // namespace crescent
