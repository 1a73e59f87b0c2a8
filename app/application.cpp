#include "app/application.h"

#include <QApplication>
#include <QStyleFactory>

namespace crescent {

void setUpApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(QStringLiteral("Crescent"));
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.crescentviewer.Crescent"));
}

}  // namespace crescent
