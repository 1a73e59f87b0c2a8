/*
 * Holds the constant table of keyboard commands and derives the shortcuts, the help text and the
 * tooltips from it. buildKeyCommands turns a row that has a function to run into an action on the
 * widget widgetOf picks, and triggering the action calls that function with the main window.
 * keysHelpText groups the same rows by place, and describeControls matches their control names
 * with the widgets' object names. A change to a row's keys or words therefore reaches these
 * readers together.
 */
#include "app/keycommands.h"

#include "app/mainwindow.h"
#include "core/imagegrid.h"
#include "framewindow/framewindowhandlers.h"
#include "fits/framehandlers.h"
#include "save/picturesavehandlers.h"
#include "range/rangehandlers.h"
#include "ui/picturesurface.h"
#include "ui/previewlock.h"
#include "zoom/zoomdialog.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <vector>

namespace crescent {

namespace {

// The frame's window moves a quarter of the grid, rounded down, or the whole grid.
constexpr long long quarterColumns = gridWidth / 4;
constexpr long long quarterRows = gridHeight / 4;
// The frame window zooms by this a key and pans by this part of its view.
constexpr double frameZoomStep = 1.25;
// An eighth of the view: with viewWidth() at 800, one key pans by 100.
constexpr double framePanStep = 0.125;

using enum KeyPlace;
using enum layout::Preview;

// The row's shortcut takes Return and Enter before the focused widget sees them, so the press has
// to be handed on here.
void pressZoomDialogButton(MainWindow& w)
{
    // A button with the focus takes Enter, as in any dialog; otherwise it is "ZOOM".
    ZoomDialog& dialog = w.zoomDialog();
    // Null when nothing in the dialog has the focus, and also when the focused widget is no push
    // button.
    auto* focused = qobject_cast<QPushButton*>(dialog.focusWidget());
    (focused ? focused : dialog.Zoombutton)->click();
}

// Row order shows: the help prints the rows of a place in this order, and so does the tooltip of a
// control that several rows name. Control names must equal the widgets' object names; one that
// matches nothing is passed over silently. The lambdas capture nothing, or they would not convert
// to the plain function pointer. Signs differ by target: frames().pan counts rows upwards,
// moveKeyPoint counts y downwards, and the frame window's panBy is positive for Left and Up.
constexpr KeyCommand table[] = {
    {Anywhere, "F6", "Opens or closes the frame window: the whole frame, the grid's window on it", Free,
     [](MainWindow& w) { w.frameWindow().toggle(); }},

    // place       keys                  words, preview, run, controls whose tooltips name the keys
    {Window, "F5", "Draws the image, as \"DISPLAY/REFRESH\"", Locked,
     [](MainWindow& w) { w.controls().Display->click(); }, {"Display"}},
    {Window, "Ctrl+R", "Sets the range to the image's 0.5 % and 99.5 % values and draws it", Locked,
     [](MainWindow& w) { w.range().applyAutoRange(); }, {"Darkest", "Brightest"}},
    {Window, "Ctrl+Shift+R", "Sets the range by zscale over the grid's window and draws it", Locked,
     [](MainWindow& w) { w.range().applyZscaleRange(); }, {"Darkest", "Brightest"}},
    {Window, "Ctrl+P", "Prints the picture last displayed, as \"Print\"", Locked,
     [](MainWindow& w) { w.controls().PrintButton->click(); }, {"PrintButton"}},
    {Window, "Ctrl+S", "Saves the picture last displayed as a PNG file", Locked,
     [](MainWindow& w) { w.pictureSave().onSaveKey(); }, {"PrintButton"}},
    {Window, "Ctrl+H", "Opens the header of the FITS HDU shown, in a window that follows it", Locked,
     [](MainWindow& w) { w.openHeaderWindow(); }},

    {FitsFrame, "Ctrl+Left", "Moves the frame's window a quarter grid to the left", Locked,
     [](MainWindow& w) { w.frames().pan(-quarterColumns, 0); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Right", "Moves it a quarter grid to the right", Locked,
     [](MainWindow& w) { w.frames().pan(quarterColumns, 0); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Up", "Moves it a quarter grid up, to higher FITS rows", Locked,
     [](MainWindow& w) { w.frames().pan(0, quarterRows); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Down", "Moves it a quarter grid down", Locked,
     [](MainWindow& w) { w.frames().pan(0, -quarterRows); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Shift+Left", "Moves it a whole grid to the left", Locked,
     [](MainWindow& w) { w.frames().pan(-gridWidth, 0); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Shift+Right", "Moves it a whole grid to the right", Locked,
     [](MainWindow& w) { w.frames().pan(gridWidth, 0); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Shift+Up", "Moves it a whole grid up", Locked,
     [](MainWindow& w) { w.frames().pan(0, gridHeight); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Shift+Down", "Moves it a whole grid down", Locked,
     [](MainWindow& w) { w.frames().pan(0, -gridHeight); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Home", "Centres the window on the frame again", Locked,
     [](MainWindow& w) { w.frames().centre(); }, {"Picture1"}},
    {FitsFrame, "Ctrl+-", "Doubles the binning (blocks averaged), until the whole frame fits",
     Locked, [](MainWindow& w) { w.frames().binOut(); }, {"Picture1"}},
    {FitsFrame, "Ctrl++; Ctrl+=", "Halves the binning, back to 1, around the grid's centre", Locked,
     [](MainWindow& w) { w.frames().binIn(); }, {"Picture1"}},
    {FitsFrame, "Ctrl+PgDown", "Shows the cube's next plane in the same window, the range kept", Locked,
     [](MainWindow& w) { w.frames().stepPlane(1); }, {"Picture1"}},
    {FitsFrame, "Ctrl+PgUp", "Shows its previous plane", Locked,
     [](MainWindow& w) { w.frames().stepPlane(-1); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Shift+PgDown", "Opens the file's next image HDU as a new frame, as a load does", Locked,
     [](MainWindow& w) { w.files().stepHdu(1); }, {"Picture1"}},
    {FitsFrame, "Ctrl+Shift+PgUp", "Opens its previous image HDU", Locked,
     [](MainWindow& w) { w.files().stepHdu(-1); }, {"Picture1"}},

    {Wheel, "Wheel", "Moves the window a quarter grid up (forward) or down (back) a notch", Locked, nullptr,
     {"Picture1"}},
    {Wheel, "Shift+Wheel", "Moves it a quarter grid left (forward) or right (back); so does a tilt",
     Locked, nullptr, {"Picture1"}},
    {Wheel, "Ctrl+Wheel", "Halves the binning (forward) or doubles it (back)", Locked, nullptr, {"Picture1"}},

    {Image, "Left", "Moves the readout point one cell left; the mouse pointer stays put", Locked,
     [](MainWindow& w) { w.controls().Picture1->moveKeyPoint(-1, 0); }, {"Picture1"}},
    {Image, "Right", "Moves it one cell to the right", Locked,
     [](MainWindow& w) { w.controls().Picture1->moveKeyPoint(1, 0); }, {"Picture1"}},
    {Image, "Up", "Moves it one cell up", Locked,
     [](MainWindow& w) { w.controls().Picture1->moveKeyPoint(0, -1); }, {"Picture1"}},
    {Image, "Down", "Moves it one cell down", Locked,
     [](MainWindow& w) { w.controls().Picture1->moveKeyPoint(0, 1); }, {"Picture1"}},
    {Image, "Return; Enter; Space",
     "Clicks there: sets a range end when a \"Click-Set\" box is ticked", Locked,
     [](MainWindow& w) { w.controls().Picture1->clickAtKeyPoint(Qt::LeftButton); }, {"Picture1"}},
    {Image, "Shift+F10; Menu", "Right-clicks there: zooms around the point", Locked,
     [](MainWindow& w) { w.controls().Picture1->clickAtKeyPoint(Qt::RightButton); }, {"Picture1"}},

    {Zoom, "Return; Enter", "Zooms by the chosen magnification, as \"ZOOM\" (or the focused button)",
     Free, pressZoomDialogButton, {"Zoombutton"}},
    {Zoom, "Esc", "Closes without changing the magnification, as \"Cancel Zoom\"", Free,
     [](MainWindow& w) { w.zoomDialog().Zoomcancel->click(); }, {"Zoomcancel"}},

    {FrameView, "+; =", "Zooms in, up to 8 screen pixels a frame pixel; so does the wheel, at the pointer", Free,
     [](MainWindow& w) { w.frameWindow().window().zoomBy(frameZoomStep); }},
    {FrameView, "-", "Zooms out, down to the whole frame", Free,
     [](MainWindow& w) { w.frameWindow().window().zoomBy(1 / frameZoomStep); }},
    {FrameView, "0", "Fits the whole frame in the window", Free,
     [](MainWindow& w) { w.frameWindow().window().fit(); }},
    {FrameView, "Left", "Pans left; so does a drag off the grid's window", Free,
     [](MainWindow& w) { w.frameWindow().window().panBy(w.frameWindow().window().viewport().viewWidth() * framePanStep, 0); }},
    {FrameView, "Right", "Pans right", Free,
     [](MainWindow& w) { w.frameWindow().window().panBy(-w.frameWindow().window().viewport().viewWidth() * framePanStep, 0); }},
    {FrameView, "Up", "Pans up", Free,
     [](MainWindow& w) { w.frameWindow().window().panBy(0, w.frameWindow().window().viewport().viewHeight() * framePanStep); }},
    {FrameView, "Down", "Pans down", Free,
     [](MainWindow& w) { w.frameWindow().window().panBy(0, -w.frameWindow().window().viewport().viewHeight() * framePanStep); }},
};

// Sets the order of the headings in the help. A place missing here would lose its rows from
// keysHelpText, while buildKeyCommands, which walks the table, would still make their actions.
constexpr KeyPlace places[] = {Anywhere, Window, FitsFrame, Wheel, Image, Zoom, FrameView};

// The picture, the zoom dialog and the frame window carry their own actions, because their
// shortcuts must work there and not in the main window at large. Anywhere stays on the main window
// and gets its reach from the shortcut context instead.
QWidget& widgetOf(MainWindow& window, KeyPlace place)
{
    // With no default label, a compiler's switch warning can point out a new KeyPlace that has no
    // case.
    switch (place) {
    case Image: return *window.controls().Picture1;
    case Zoom: return window.zoomDialog();
    case FrameView: return window.frameWindow().window();
    case Anywhere:
    case Window:
    case FitsFrame:
    case Wheel: break;
    }
    return window;
}

}  // namespace

// The table is a constant of static lifetime, so the span and pointers to its rows stay valid as
// long as the program runs.
std::span<const KeyCommand> keyCommands() { return table; }
std::span<const KeyPlace> keyPlaces() { return places; }

const char* placeHeading(KeyPlace place)
{
    switch (place) {
    case Anywhere: return "In any of Crescent's windows";
    case Window: return "In the main window";
    case FitsFrame: return "In the main window, on a FITS frame";
    case Wheel: return "The wheel over the image, on a FITS frame";
    case Image: return "On the image, once the focus is on it (Tab)";
    case Zoom: return "In the zoom dialog";
    case FrameView: return "In the frame window (F6)";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

std::string keysText(const KeyCommand& command)
{
    std::string text = command.keys;
    // Each turn removes one separator and " or " contains none, so the loop ends: "Return; Enter;
    // Space" becomes "Return or Enter or Space".
    for (std::size_t at; (at = text.find("; ")) != std::string::npos;)
        text.replace(at, 2, " or ");
    return text;
}

std::string keysHelpText()
{
    std::string text = "\nKeys:\n";
    for (KeyPlace place : places) {
        text += std::string("  ") + placeHeading(place) + ":\n";
        // The whole table is walked for each place, so the rows of a place need not stand
        // together.
        for (const KeyCommand& command : table) {
            if (command.place != place)
                continue;
            std::string keys = keysText(command);
            // Pads the keys to 26 characters, with at least one space after them, so that keys and
            // words never touch. "F5" gets 24 spaces and "Return or Enter or Space" gets 2; keys
            // of 25 characters or more get one, and their words start further right.
            keys.resize(std::max<std::size_t>(keys.size() + 1, 26), ' ');
            text += "    " + keys + command.words + "\n";
        }
    }
    return text;
}

// The zoom dialog and the frame window must exist already, since widgetOf reaches into both. Meant
// to run once: a second run would add every action again, and Qt does not trigger a shortcut that
// two actions share in the same context.
void buildKeyCommands(MainWindow& window, PreviewLock& lock)
{
    for (const KeyCommand& command : table) {
        // The wheel's rows stand in the table for the help and the tooltips alone.
        if (!command.run)
            continue;
        QWidget& widget = widgetOf(window, command.place);
        // The widget is the action's parent and deletes it.
        auto* action = new QAction(QString::fromUtf8(command.words), &widget);
        // listFromString splits at "; ", which is why the table parts alternatives that way:
        // "Ctrl++; Ctrl+=" gives one action with two shortcuts.
        action->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(command.keys)));
        // The widget context confines the arrows, Return and Space to the picture while it has the
        // focus, which leaves them to the lists and text boxes otherwise. F6 needs the application
        // context to work from the other windows too.
        action->setShortcutContext(command.place == Image      ? Qt::WidgetShortcut
                                   : command.place == Anywhere ? Qt::ApplicationShortcut
                                                               : Qt::WindowShortcut);
        // The main window is the context object, so the connection ends with it even where the
        // action belongs to another widget.
        QObject::connect(action, &QAction::triggered, &window, [&window, run = command.run] { run(window); });
        // Being the widget's child is not enough: a shortcut works only once its action has been
        // added to a widget.
        widget.addAction(action);
        // Free rows stay usable while a preview holds the lock.
        if (command.preview == Locked)
            lock.hold(*action);
    }
}

// Run it after the handlers have set their descriptions and tooltips, for it appends to the first
// and respects the second. A control that has a tooltip from an earlier run is left alone, so the
// keys are not appended twice.
void describeControls(QWidget& window)
{
    // Turns the table round, from rows naming controls to the rows of each control. Unused places
    // in a row's `controls` are null and skipped.
    std::map<QString, std::vector<const KeyCommand*>> rowsOf;
    for (const KeyCommand& command : table)
        for (const char* control : command.controls)
            if (control)
                rowsOf[QString::fromUtf8(control)].push_back(&command);
    // Direct children only: the inner widgets a control is built of, such as a list's viewport,
    // get no text of their own.
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->focusPolicy() == Qt::NoFocus || !control->toolTip().isEmpty())
            continue;
        QString text = control->accessibleDescription();
        // For a control no row names, operator[] adds an empty list, and the text stays the bare
        // description.
        const std::vector<const KeyCommand*>& rows = rowsOf[control->objectName()];
        // A single row adds just its keys, as the description already says what the control does:
        // "Display" gets " (F5)".
        if (rows.size() == 1) {
            text += QStringLiteral(" (%1)").arg(QString::fromStdString(keysText(*rows.front())));
        } else {
            // Several rows need their words to be told apart, as with Ctrl+P and Ctrl+S on
            // "PrintButton". The two-argument arg() fills both places in one pass, so a % in the
            // words is not taken for a marker.
            for (const KeyCommand* row : rows)
                text += QStringLiteral("\n%1: %2").arg(QString::fromStdString(keysText(*row)),
                                                       QString::fromUtf8(row->words));
        }
        control->setToolTip(text);
        control->setAccessibleDescription(text);
    }
}

}  // namespace crescent
