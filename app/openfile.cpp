// Opening a file from outside the window: named on the command line.
#include "app/mainwindow.h"

#include <QLineEdit>
#include <QPushButton>

using namespace crescent;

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
}
