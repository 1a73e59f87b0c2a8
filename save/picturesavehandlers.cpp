/*
 * Keeps a copy of the displayed picture together with the facts it was drawn from, and saves that
 * pair on request. noteLoaded and noteFrame record what is current; notePass freezes it with the
 * picture, the range, the units and the zoom. Saving reads the frozen pair, so a load or a range
 * change since the last pass does not mislabel the file.
 */
#include "save/picturesavehandlers.h"

#include "display/colourschemes.h"
#include "ui/closingstep.h"
#include "ui/filenames.h"
#include "ui/picturesurface.h"
#include "ui/statusline.h"

#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace crescent {

namespace {

// A folder that does not exist fails the first test, so it counts as not writable.
bool canWriteIn(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Where the dialog offers to save `path` when its own folder cannot take the picture (a
// read-only disc, someone else's folder): the user's pictures folder, else the home folder.
QString inWritableFolder(const QString& path)
{
    const QFileInfo wanted(path);
    if (canWriteIn(wanted.absolutePath()))
        return path;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder = !pictures.isEmpty() && canWriteIn(pictures) ? pictures : QDir::homePath();
    // The file name is carried over and the folder replaced: m31.png in a read-only folder is
    // offered as m31.png in the pictures folder.
    return QDir(folder).absoluteFilePath(wanted.fileName());
}

}  // namespace

PictureSaveHandlers::PictureSaveHandlers(const PictureSaveControls& controls, StatusLine& status,
                                         const DisplayRange& range, const ValueUnits& units, const ZoomView& zoom)
    : ui(controls), status_(status), range_(range), units_(units), zoom_(zoom)
{
    ui.PrintButton->setToolTip(
        QStringLiteral("Prints the picture last displayed (Ctrl+P); Ctrl+S saves it as a PNG file"));
    // Before any pass, as Print would print an empty page, the blank area is saved.
    picture_ = ui.Picture1->image().copy(QRect(QPoint(0, 0), picturesave::pictureSize));
    facts_.range = range_;
}

void PictureSaveHandlers::notePass()
{
    // A deep copy of the pixels, so later drawing on the surface leaves the kept picture as it
    // was. It must be taken in the same call as the facts below, or the two would describe
    // different passes.
    picture_ = ui.Picture1->image().copy(QRect(QPoint(0, 0), picturesave::pictureSize));
    pictureSource_ = loaded_;
    facts_.source = loaded_.isEmpty() ? QString() : shownName(loaded_);
    facts_.scheme = schemeCaption();
    facts_.range = range_;
    facts_.units = units_;
    facts_.frame = frame_;
    facts_.zoomfac = zoom_.zoomfac;
    facts_.zoomx = zoom_.zoomx;
    facts_.zoomy = zoom_.zoomy;
}

void PictureSaveHandlers::noteLoaded(const QString& name)
{
    // Made absolute now, so a later change of the current directory does not alter which file is
    // meant.
    loaded_ = QFileInfo(name).absoluteFilePath();
}

QString PictureSaveHandlers::schemeCaption() const
{
    // The place in ui.schemes is also the row in colourSchemes(), so both must keep the same
    // order. With no button checked the caption is empty, which the text chunks report as the
    // start-up grey.
    for (std::size_t scheme = 0; scheme < ui.schemes.size(); ++scheme)
        if (const QRadioButton* button = ui.schemes[scheme]; button->isChecked())
            return colourSchemes()[scheme].readsNumlevels ? button->text() + QLatin1Char(' ') + ui.numlevels->text()
                                                          : button->text();
    return QString();
}

QString PictureSaveHandlers::defaultPath() const
{
    // Named after the image the picture shows; before any pass drew one, the image loaded.
    return inWritableFolder(
        picturesave::defaultPath(pictureSource_.isEmpty() ? loaded_ : pictureSource_, QDir::currentPath()));
}

void PictureSaveHandlers::onSaveKey()
{
    QFileDialog dialog(ui.Picture1->window(), QStringLiteral("Save picture"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PNG pictures (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    const QFileInfo start(defaultPath());
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
    // A cancelled dialog leaves the status line as it was and skips the closing step; a save that
    // fails goes through both.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveTo(dialog.selectedFiles().constFirst());
}

void PictureSaveHandlers::saveTo(const QString& path)
{
    const picturesave::Result result = picturesave::save(path, picture_, facts_);
    if (result.saved)
        status_.show(QStringLiteral("PICTURE SAVED"), path);
    else
        status_.show(QStringLiteral("SAVE FAILED"), result.reason);
    closingStep();
}

}  // namespace crescent
