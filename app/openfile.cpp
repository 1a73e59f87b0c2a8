// Opening a file from outside the window: named on the command line or dropped on it.
#include "app/mainwindow.h"

#include "image/filehandlers.h"
#include "image/framehandlers.h"

#include "ui/filenames.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <optional>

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

}  // namespace

void MainWindow::openFile(const QString& name)
{
    ui.Text1->setText(name);
    bool loaded = false;
    const QMetaObject::Connection whenLoaded =
        connect(files_.get(), &FileHandlers::loaded, this, [&loaded] { loaded = true; });
    ui.Loadbutton->click();
    disconnect(whenLoaded);
    // A name that cannot be read leaves its reason in the status line and the picture as it was.
    if (loaded)
        ui.Display->click();
    if (!frames_->reading())
        return;
    // A frame read off the window's thread is displayed once it is shown.
    auto* waiting = new QObject(this);
    connect(files_.get(), &FileHandlers::loaded, waiting, [this] { ui.Display->click(); });
    connect(frames_.get(), &FrameHandlers::openEnded, waiting, &QObject::deleteLater);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Under the filter lock the name box takes no name, so nothing may be dropped either.
    if (ui.Text1->isEnabled() && droppedFileName(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const std::optional<QString> name = droppedFileName(event->mimeData());
    if (!ui.Text1->isEnabled() || !name)
        return;
    event->acceptProposedAction();
    openFile(*name);
}
