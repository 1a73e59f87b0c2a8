// Opening a file from outside the window: named on the command line or dropped on it.
#include "app/mainwindow.h"

#include "fits/framehandlers.h"
#include "ui/filelists.h"
#include "ui/filenames.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <optional>

#include <sys/stat.h>

using namespace crescent;

namespace {

// The one local file a drag carries, its name as the system's bytes (a name that is not
// UTF-8 stays whole); nothing for several files, a remote one or no file at all.
std::optional<QString> droppedFileName(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return std::nullopt;
    const QUrl url = data->urls().first();
    if (!url.isLocalFile() || !url.host().isEmpty())
        return std::nullopt;
    return nameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

void showFolderOf(const Form1Controls& ui, const QString& name)
{
    // As if the user had walked there: Dir1 and File1 show the folder, the file chosen in it.
    // Dir1's change empties Text1, which the caller fills after.
    const QFileInfo file(name);
    const QString folder = file.absolutePath();
    struct stat info {};
    if (::stat(bytesOfName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    ui.Dir1->setPath(folder);
    const QList<QListWidgetItem*> listed = ui.File1->findItems(file.fileName(), Qt::MatchExactly);
    if (!listed.isEmpty())
        ui.File1->setCurrentItem(listed.first());
}

}  // namespace

void MainWindow::openFile(const QString& name, const fits::FrameChoice& choice)
{
    showFolderOf(ui, name);
    ui.Text1->setText(name);
    bool loaded = false;
    const QMetaObject::Connection whenLoaded =
        connect(files_.get(), &FileHandlers::loaded, this, [&loaded] { loaded = true; });
    if (ui.Loadbutton->isEnabled())
        files_->load(choice);
    disconnect(whenLoaded);
    // A name that cannot be read leaves its reason in the status line and the picture as it was.
    if (loaded) {
        ui.Display->click();
    } else if (frames_->reading()) {
        // A large frame is read off the window's thread: drawn once it is in and its range
        // set; nothing is drawn when it cannot be read or another load comes first.
        auto* waiting = new QObject(this);
        connect(files_.get(), &FileHandlers::frameOpened, waiting, [this] { ui.Display->click(); });
        connect(frames_.get(), &FrameHandlers::openEnded, waiting, &QObject::deleteLater);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Under the filter lock the name box takes no name, so nothing may be dropped either.
    if (!previewLock_.isOn() && droppedFileName(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const std::optional<QString> name = droppedFileName(event->mimeData());
    if (previewLock_.isOn() || !name)
        return;
    event->acceptProposedAction();
    openFile(*name);
}
