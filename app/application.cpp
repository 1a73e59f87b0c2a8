#include "app/application.h"

#include <QApplication>
#include <QStyleFactory>

namespace crescent {

void setUpApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(QStringLiteral("Crescent"));
}

}  // namespace crescent
