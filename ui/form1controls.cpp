/*
 * Collects pointers to the controls of a form that layout::build has already filled. The handle
 * list expands here into one lookup per handle, with the handle's own name as the object name.
 */
#include "ui/form1controls.h"

#include "ui/filelists.h"
#include "ui/layout.h"
#include "ui/picturesurface.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

Form1Controls findForm1Controls(QWidget& form)
{
    Form1Controls ui{};
#define CRESCENT_FIND_HANDLE(type, name) ui.name = layout::requireChild<type>(form, #name);
    CRESCENT_FORM1_HANDLES(CRESCENT_FIND_HANDLE)
#undef CRESCENT_FIND_HANDLE
    for (const layout::Control& row : layout::form1::controls())
        if (row.preview == layout::Preview::Locked)
            ui.lockedByPreview.push_back(layout::requireChild<QWidget>(form, row.name));
    return ui;
}
