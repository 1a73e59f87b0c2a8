#pragma once
// The display pass: "DISPLAY/REFRESH" draws the view of the image on Picture1 and on the
// print page; and plotpix, through which a filter pass draws its cells.

#include "core/colourtable.h"
#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "display/plotpix.h"
#include "display/view.h"

#include <QObject>

#include <memory>
#include <vector>

class PictureSurface;
class QPushButton;
class StatusLine;

namespace crescent {

class LevelCache;

struct DisplayControls {
    QPushButton* Display;
    PictureSurface* Picture1;
    PictureSurface* LSTopbar;
    PictureSurface* LSBotbar;
    PictureSurface* printPage;  // the print page's drawing
};

class DisplayHandlers : public QObject, public FilterDisplay {
    Q_OBJECT
public:
    DisplayHandlers(const DisplayControls& controls, StatusLine& status, const ImageGrid& imgdata,
                    FilterGrid& filtdata, const ColourTable& colortab, const DisplayRange& range,
                    const ZoomView& zoom, double& frac);
    ~DisplayHandlers() override;

    void onDisplayClick();
    void displayPass();
    void displayPassBeforeClosingStep() override;
    PlotPass plotPass(const CellBlock& block) override;
    // One cell on its own: clamped into 0..maxval and drawn as its dot.
    void plotpix(int x, int y);

    // The view the last display pass drew.
    const View& view() const { return view_; }

signals:
    // A display pass has drawn the picture that Print sends.
    void passFinished();

private:
    struct PassLayout;

    LevelCache& levelsForSettings();

    DisplayControls ui;
    StatusLine& status_;
    const ImageGrid& imgdata_;
    FilterGrid& filtdata_;
    const ColourTable& colortab_;
    const DisplayRange& range_;
    const ZoomView& zoom_;
    double& frac_;
    View view_;
    std::unique_ptr<LevelCache> levels_;  // the pass's and plotpix's levels, kept while the settings stay
    std::unique_ptr<PassLayout> layout_;  // the last pass's walk, kept while its view and surfaces stay
    std::unique_ptr<BlockRaster> blockRaster_;  // the last filter pass's, kept while it fits
    std::vector<QRgb> rowColours_;        // a row's colours where they cannot go straight to Picture1
};

}  // namespace crescent
