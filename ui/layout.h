#pragma once
// A window layout as data: one row per control, in twips (15 twips make one pixel),
// read against the design tables of the windows.

#include <QAccessible>
#include <QColor>
#include <QWidget>

#include <span>
#include <string_view>
#include <vector>

namespace layout {

enum class Kind { Shape, RoundShape, DriveList, DirList, FileList, Label, TextBox, Button, CheckBox, Option, Picture, HScroll, VScroll };
enum class Font { None, Default, Regular, Large };  // Default: bold 8.25 pt; Regular: 8.25 pt; Large: bold 12 pt
enum class Align { Left, Centre, Right };
enum class Scale { Pixels, Twips, User };
// Whether a filter preview disables the control until the preview is kept or dropped.
enum class Preview { Free, Locked };

constexpr int none = -1;
constexpr int rgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

struct Settings {
    Align align = Align::Left;
    int min = 0, max = 0, smallChange = 0, largeChange = 0, value = 0;
    bool enabled = true;
    bool visible = true;
    Scale scale = Scale::Pixels;
    double scaleLeft = 0, scaleTop = 0, scaleWidth = 0, scaleHeight = 0;
    int index = none;        // the index of a control that belongs to an indexed group
    bool crossHair = false;  // mouse pointer
};

// What a screen reader says for a control, beside its caption.
struct Access {
    const char* name = "";         // empty: the caption says it
    const char* description = "";  // empty: none, or one its handler gives (a tooltip, a registry row's)
    QAccessible::Role role = QAccessible::NoRole;  // picture areas only; NoRole keeps the widget's own
};

struct Control {
    const char* name;
    Kind kind;
    const char* caption;
    int left, top, width, height;
    Font font;
    int back;  // fill colour of shapes, background of the rest; none keeps the platform's
    int fore;
    int tab;  // place in the focus order, from 0; none for shapes
    Preview preview;
    Settings settings = {};
    Access access = {};
};

constexpr int toPixels(int twips) { return (twips + 7) / 15; }

// Creates the controls of a table on `parent`, in table order (later rows lie in front),
// each named after its row and with its row's accessible name, description and role.
void build(std::span<const Control> controls, QWidget* parent);

QFont fontFor(Font font);

// Stops the program, naming the window and the control, when a layout lacks a control the
// code binds to: a window with a control missing would fail later, far from the cause.
[[noreturn]] void missingControl(const QWidget& window, const char* name);

// The control of this name and kind on a window built from a layout.
template <typename T>
T* requireChild(const QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromUtf8(name));
    if (!control)
        missingControl(window, name);
    return control;
}

// The names of a table's rows that have a place in the focus order, in that order.
std::vector<const char*> focusOrderOf(std::span<const Control> controls);

// The row of this name, or nullptr.
constexpr const Control* rowNamed(std::span<const Control> controls, std::string_view name)
{
    for (const Control& c : controls)
        if (name == c.name)
            return &c;
    return nullptr;
}

// The focus places of a table run 0, 1, 2, ... with no gap and none taken twice.
constexpr bool focusPlacesRunFromZero(std::span<const Control> controls)
{
    std::size_t places = 0;
    for (const Control& c : controls)
        places += c.tab != none;
    for (const Control& c : controls) {
        if (c.tab == none)
            continue;
        if (c.tab < 0 || static_cast<std::size_t>(c.tab) >= places)
            return false;
        for (const Control& other : controls)
            if (&other != &c && other.tab == c.tab)
                return false;
    }
    return true;
}

}  // namespace layout

// The three windows' tables.
namespace layout::form1 {
std::span<const Control> controls();
// Focus order among the controls that can take the focus, from the table's places.
std::span<const char* const> tabOrder();
}
namespace layout::ccdzoom {
std::span<const Control> controls();
std::span<const char* const> tabOrder();
}
