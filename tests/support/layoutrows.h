#pragma once
// The main window's controls as its layout table lists them, found on a real window.

#include "ui/layout.h"

#include <QList>
#include <QWidget>

// Every control whose layout row says a filter preview locks it, in layout order.
inline QList<QWidget*> previewLockedControls(const QWidget& form1)
{
    QList<QWidget*> locked;
    for (const layout::Control& row : layout::form1::controls())
        if (row.preview == layout::Preview::Locked)
            locked << form1.findChild<QWidget*>(QString::fromUtf8(row.name));
    return locked;
}
