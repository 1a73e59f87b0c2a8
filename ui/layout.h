#pragma once
// A window layout as data: one row per control, in twips (15 twips make one pixel),
// read against the design tables of the windows.

#include <QColor>
#include <QWidget>

#include <span>

namespace layout {

enum class Kind { Shape, RoundShape, DriveList, DirList, FileList, Label, TextBox, Button, CheckBox, Option, Picture, HScroll, VScroll };
enum class Font { None, Default, Regular, Large };  // Default: bold 8.25 pt; Regular: 8.25 pt; Large: bold 12 pt
enum class Align { Left, Centre, Right };
enum class Scale { Pixels, Twips, User };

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

struct Control {
    const char* name;
    Kind kind;
    const char* caption;
    int left, top, width, height;
    Font font;
    int back;  // fill colour of shapes, background of the rest; none keeps the platform's
    int fore;
    Settings settings = {};
};

constexpr int toPixels(int twips) { return (twips + 7) / 15; }

// Creates the controls of a table on `parent`, in table order (later rows lie in front),
// each named after its row.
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

}  // namespace layout

// The three windows' tables.
namespace layout::form1 {
std::span<const Control> controls();
// Focus order among the controls that can take the focus.
std::span<const char* const> tabOrder();
}
namespace layout::ccdzoom {
std::span<const Control> controls();
std::span<const char* const> tabOrder();
}
