/*
 * Copies screen reader texts from one static table onto the controls of a built window.
 * applyAccessibleNames picks the rows whose window matches the widget's objectName, looks each
 * control up by its own objectName and sets only what the row fills in. It has to run after the
 * controls exist and have their object names, since a control it cannot find is passed over
 * without a message.
 */
#include "ui/accessiblenames.h"

#include "ui/picturesurface.h"
#include "ui/surfaceaccessible.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

namespace {

struct AccessibleName {
    // The key is the window and control pair, spelt and cased exactly as the object names.
    const char* window;
    const char* control;
    const char* name;         // empty: the caption says it
    const char* description;  // empty: none, or the control's tooltip, which changes with its value
    // The default lets rows for ordinary controls stop after the description.
    QAccessible::Role role = QAccessible::NoRole;  // picture areas only; NoRole keeps the widget's own
};

using enum QAccessible::Role;

// One table serves both windows, and row order does not matter because no control appears twice. A
// control with a caption can leave its name empty; a scroll bar or text box needs one here,
// because its class has no caption to fall back on.
const AccessibleName names[] = {
    {"Form1", "Drive1", "Drives", "The volume whose folders are listed"},
    {"Form1", "Dir1", "Folders", "Double-click or Enter opens a folder"},
    {"Form1", "File1", "Image files", "Choosing a name puts it in Selected image; Enter loads it"},
    {"Form1", "Text1", "Selected image", "The image file Load Image reads; Enter loads it"},
    {"Form1", "Loadbutton", "", "Reads the selected image file"},
    {"Form1", "LSTopbar", "Row progress", "", ProgressBar},
    {"Form1", "LSBotbar", "Image progress", "", ProgressBar},
    {"Form1", "LStext", "Status", "", StatusBar},
    {"Form1", "Display", "", "Draws the image with the current settings (F5)"},
    {"Form1", "Average", "", "Previews the average filter when Use Filter is pressed"},
    {"Form1", "Blur", "", "Previews the blur filter when Use Filter is pressed"},
    {"Form1", "Crispen", "", "Previews the crispen filter when Use Filter is pressed"},
    {"Form1", "Sharpen", "", "Previews the sharpen filter when Use Filter is pressed"},
    {"Form1", "UseFilter", "", "Runs the ticked filter as a preview"},
    {"Form1", "MakePerm", "", "Keeps the previewed filter in the image"},
    {"Form1", "CancelFilt", "", "Drops the previewed filter and displays the image again"},
    {"Form1", "Whiteonblack", "", "Colour scheme"},
    {"Form1", "BlackonWhite", "", "Colour scheme"},
    {"Form1", "Contour", "Contour levels", "Colour scheme: bands of the number of levels in the box beside it"},
    {"Form1", "numlevels", "Number of contour levels", ""},
    {"Form1", "Falserandom", "", "Colour scheme"},
    {"Form1", "Falserainbow", "", "Colour scheme"},
    {"Form1", "FalseTricolor", "", "Colour scheme"},
    {"Form1", "Picture1", "Image",
     "Arrow keys move the readout point, Enter or Space clicks there, Shift+F10 or the Menu key zooms around it",
     Graphic},
    {"Form1", "Darkest", "Darkest pixels", ""},
    {"Form1", "Colorbar", "Colour bar", "The colour scheme across the display range", Graphic},
    {"Form1", "Brightest", "Brightest pixels", ""},
    {"Form1", "ClickMax", "Bright click-set", "When ticked, a click on the image sets the bright end of the range"},
    {"Form1", "ClickMin", "Dark click-set", "When ticked, a click on the image sets the dark end of the range"},
    {"Form1", "Xbox", "Pixel X", "Image column of the readout point"},
    {"Form1", "Ybox", "Pixel Y", "Image row of the readout point"},
    {"Form1", "VALUEbox", "Pixel value", "Value of the image cell at the readout point"},
    {"Form1", "Picture4", "Range message", "", StaticText},
    {"Form1", "Picture3", "Boost curve", "Gain across the display range; a green mark shows the pixel value read",
     Graphic},
    {"Form1", "Dboost", "Dark boost", ""},
    {"Form1", "Mboost", "Mid-level boost", ""},
    {"Form1", "Bboost", "Bright boost", ""},
    {"Form1", "Boostreset", "Reset boosts", "Sets the three boosts back to 0"},
    {"CCDZoom", "Zoomlevel", "Magnification", "From 1 to 10 in steps of 0.1"},
    {"CCDZoom", "Zoommag", "Magnification", "The magnification the bar stands at"},
    {"CCDZoom", "Zoombutton", "", "Zooms by the chosen magnification at the next display"},
    {"CCDZoom", "Zoomcancel", "", "Closes without changing the magnification"},
};

}  // namespace

void applyAccessibleNames(QWidget& window)
{
    // Run before the window is matched, so it happens even for a window that has no rows.
    installSurfaceAccessibility();
    const QString windowName = window.objectName();
    for (const AccessibleName& row : names) {
        if (windowName != QLatin1String(row.window))
            continue;
        // Asking for QWidget finds a control of any widget class, and the search goes down through
        // nested children, so a control may sit inside a container.
        auto* control = window.findChild<QWidget*>(QString::fromUtf8(row.control));
        if (!control)
            continue;  // a layout without the control has no one to name
        // An empty string is not set: Qt then falls back to the caption of a button or check box.
        if (*row.name)
            control->setAccessibleName(QString::fromUtf8(row.name));
        if (*row.description)
            control->setAccessibleDescription(QString::fromUtf8(row.description));
        // The role needs the concrete surface type; the cast gives null for other widgets, so a
        // role in such a row has no effect.
        if (auto* surface = qobject_cast<PictureSurface*>(control); surface && row.role != NoRole)
            surface->setAccessibleRole(row.role);
    }
}
