// The main window, Form1. Positions and sizes in twips from the client area's top-left.
#include "ui/layout.h"

#include "ui/form1controls.h"

#include "core/imagegrid.h"

namespace layout::form1 {
namespace {

using crescent::lastColumn;
using crescent::lastRow;

// Background of the file selection panel. Label1 lies on Shape1 and repeats its colour so that it
// blends in; the filter, colour scheme and brightness panels pair shape and labels the same way,
// so change a panel's colour here and not in single rows.
constexpr int yellow = rgb(255, 255, 128);
constexpr int peach = rgb(255, 224, 192);
// Shared by Shape2, its heading and the six scheme buttons; numlevels, a text box, has no colour
// set.
constexpr int lightCyan = rgb(192, 255, 255);
// Used without a shape behind it: Picture1 and the labels and click-set boxes beneath the image
// carry it themselves.
constexpr int lightGrey = rgb(224, 224, 224);
// Shared by Shape3 and the ten labels on it; the curve and the scroll bars there have no
// background set.
constexpr int periwinkle = rgb(128, 128, 255);
constexpr int white = rgb(255, 255, 255);
constexpr int black = rgb(0, 0, 0);

using enum Kind;
using enum Font;

using enum Preview;

// Names only the scroll fields, so the rest of Settings keeps its defaults. The ends need not
// rise: the boost bars pass 100 for min and -100 for max, so code that uses these fields must not
// assume min is the smaller. Darkest and Brightest run 0 to 1000 and count thousandths of 65535: a
// pixel value of 1000 stands at 1000 / 65535 * 1000 = 15.26, which rounds to 15.
constexpr Settings scrollBar(int min, int max, int small, int large, int value) { return {.min = min, .max = max, .smallChange = small, .largeChange = large, .value = value}; }
// Takes the left and top coordinates, then the signed extent across and down. For Picture3, (0, 1,
// 1, -2) puts 1 at the top and 1 - 2 = -1 at the bottom, so y grows upwards and 0 falls midway.
// Colorbar spans 0 to 1000 and has the same left edge and width as the two range bars, so a
// position on it reads in their units; change the three together.
constexpr Settings userScale(double l, double t, double w, double h) { return {.scale = Scale::User, .scaleLeft = l, .scaleTop = t, .scaleWidth = w, .scaleHeight = h}; }
// For labels that set nothing else. A row that also needs an index, such as Label10(1), spells out
// both fields, because each helper returns a whole Settings and two cannot be combined.
constexpr Settings aligned(Align a) { return {.align = a}; }
// The number tells apart rows that share a base name, as in Label10(0) and Label10(1). Among the
// scheme buttons it runs 0 to 3, while Contour and FalseTricolor have none, so it cannot identify
// every scheme.
constexpr Settings indexed(int i) { return {.index = i}; }
// The starting state only, separate from the preview column. MakePerm and CancelFilt start
// disabled yet are Free: they end a filter preview, so locking them during one would leave no way
// out of it.
constexpr Settings disabled{.enabled = false};
// For LStext. Picture4 writes the same scale in its own row because it must also start hidden: it
// covers 4440 to 5180 from the top, the band that holds the readout boxes, the click-set boxes and
// the Darkest and Brightest labels.
constexpr Settings twips{.scale = Scale::Twips};

// tab: the control's place in the focus order. preview: Locked where a filter preview
// disables it, so nothing changes the image, the filter output, the display settings or the
// filter choice until the preview is kept or dropped. access: what a screen reader says
// beside the caption, and the control's tooltip, which adds the keys that name the control;
// the filter boxes and scheme buttons take their descriptions from the handlers that own them.
constexpr Control table[] = {
    // name             kind         caption                                   left    top  width height font     back         fore             tab  preview  settings  access
    // File selection panel
    {"Shape1",          Shape,       "",                                        120,   120,  3615, 2660,  None,    yellow,      none,            none,  Free},
    {"Drive1",          DriveList,   "",                                        240,   240,  3375,  315,  None,    none,        none,               1,  Locked, {}, {"Drives", "The volume whose folders are listed"}},
    {"Dir1",            DirList,     "",                                        240,   600,  1575,  930,  None,    none,        none,               0,  Locked, {}, {"Folders", "Double-click or Enter opens a folder"}},
    {"File1",           FileList,    "",                                       1920,   600,  1695, 1005,  None,    none,        none,               2,  Locked, {}, {"Image files", "Choosing a name puts it in Selected image; Enter loads it"}},
    {"Label1",          Label,       "Selected Image:",                         240,  1560,  1575,  260,  Default, yellow,      none,               4,  Free},
    {"Text1",           TextBox,     "",                                        240,  1800,  3375,  300,  Default, none,        none,               3,  Locked, {}, {"Selected image", "The image file Load Image reads; Enter loads it"}},
    {"Loadbutton",      Button,      "Load Image",                              240,  2160,  1455,  495,  Default, none,        none,               5,  Locked, disabled, {"", "Reads the selected image file"}},
    {"LSTopbar",        Picture,     "",                                       1800,  2160,  1815,  140,  None,    none,        rgb(128, 0, 0),    24,  Free,   userScale(0, 0, lastColumn, 5), {"Row progress", "", QAccessible::ProgressBar}},
    {"LSBotbar",        Picture,     "",                                       1800,  2280,  1815,  140,  None,    none,        rgb(0, 0, 128),    25,  Free,   userScale(0, 0, lastRow, 5), {"Image progress", "", QAccessible::ProgressBar}},
    {"LStext",          Picture,     "",                                       1800,  2400,  1815,  255,  None,    none,        rgb(255, 0, 0),    23,  Free,   twips, {"Status", "", QAccessible::StatusBar}},
    // Action buttons
    {"Display",         Button,      "DISPLAY/REFRESH",                         120,  2880,  2415,  495,  Default, black,       none,              26,  Locked, {}, {"", "Draws the image with the current settings"}},
    {"PrintButton",     Button,      "Print",                                  2880,  2880,   735,  495,  Default, none,        none,              54,  Locked},
    // Filter panel
    {"Shape4",          RoundShape,  "",                                        120,  3435,  3135, 1380,  None,    peach,       none,            none,  Free},
    {"Label11",         Label,       "FILTERING",                               360,  3480,  1215,  255,  Default, peach,       none,              53,  Free},
    {"Average",         CheckBox,    "Average",                                 360,  3720,  1095,  255,  Default, peach,       none,              47,  Locked},
    {"Blur",            CheckBox,    "Blur",                                    360,  3960,  1095,  255,  Default, peach,       none,              48,  Locked},
    {"Crispen",         CheckBox,    "Crispen",                                 360,  4200,  1095,  255,  Default, peach,       none,              45,  Locked},
    {"Sharpen",         CheckBox,    "Sharpen",                                 360,  4440,  1095,  255,  Default, peach,       none,              46,  Locked},
    {"UseFilter",       Button,      "Use Filter",                             1560,  3600,  1575,  375,  Default, none,        none,              49,  Locked, disabled, {"", "Runs the ticked filter as a preview"}},
    {"MakePerm",        Button,      "Make Permanent",                         1560,  3960,  1575,  375,  Default, none,        none,              50,  Free,   disabled, {"", "Keeps the previewed filter in the image"}},
    {"CancelFilt",      Button,      "Cancel Filter",                          1560,  4320,  1575,  375,  Default, none,        none,              51,  Free,   disabled, {"", "Drops the previewed filter and displays the image again"}},
    // Colour scheme panel
    {"Shape2",          RoundShape,  "",                                        120,  4920,  3135, 1935,  None,    lightCyan,   none,            none,  Free},
    {"Label2",          Label,       "COLOR SCHEME",                            240,  5040,  1575,  195,  Default, lightCyan,   none,               7,  Free},
    {"Whiteonblack",    Option,      "White on Black (Positive Grayscale)",     240,  5300,  2900,  200,  Regular, lightCyan,   none,              32,  Locked, indexed(0)},
    {"BlackonWhite",    Option,      "Black on White (Negative Grayscale)",     240,  5520,  2900,  200,  Regular, lightCyan,   none,              31,  Locked, indexed(1)},
    {"Contour",         Option,      "Contour/Level--# of levels:",             240,  5740,  2175,  195,  Regular, lightCyan,   none,              55,  Locked, {}, {"Contour levels"}},
    {"numlevels",       TextBox,     "10",                                     2400,  5760,   375,  300,  Regular, none,        none,              56,  Locked, {}, {"Number of contour levels", "How many bands the contour scheme draws"}},
    {"Falserandom",     Option,      "False-color (Random)",                    240,  5960,  2900,  200,  Regular, lightCyan,   none,              30,  Locked, indexed(2)},
    {"Falserainbow",    Option,      "False-color (Progressive--Rainbow)",      240,  6180,  2900,  200,  Regular, lightCyan,   none,              29,  Locked, indexed(3)},
    {"FalseTricolor",   Option,      "False-color (Progressive--Tri-Color)",    240,  6400,  2900,  200,  Regular, lightCyan,   none,              52,  Locked},
    // Image area and display range
    {"Picture1",        Picture,     "",                                       3840,   120,  5652, 3732,  None,    lightGrey,   white,              6,  Locked, {.crossHair = true}, {"Image", "The pointer reads a pixel; a click sets a range end when a Click-Set box is ticked; a right click zooms around the point", QAccessible::Graphic}},
    {"Darkest",         HScroll,     "",                                       3840,  3840,  5655,  240,  None,    none,        none,              36,  Locked, scrollBar(0, 1000, 1, 10, 0), {"Darkest pixels"}},
    {"Colorbar",        Picture,     "",                                       3840,  4080,  5655,  135,  None,    none,        none,              38,  Free,   userScale(0, 0, 1000, 6), {"Colour bar", "The colour scheme across the display range", QAccessible::Graphic}},
    {"Brightest",       HScroll,     "",                                       3840,  4200,  5655,  240,  None,    none,        none,              37,  Locked, scrollBar(0, 1000, 1, 10, 1000), {"Brightest pixels"}},
    {"Label4",          Label,       "Darkest Pixels",                         3840,  4440,   735,  375,  Regular, lightGrey,   none,               9,  Free},
    {"Label3",          Label,       "Brightest Pixels",                       8760,  4440,   735,  375,  Regular, lightGrey,   none,               8,  Free,   aligned(Align::Right)},
    // Pixel readout and click-set
    {"ClickMax",        CheckBox,    "Bright \"Click-Set\"",                   4800,  4560,  1695,  260,  Regular, lightGrey,   none,              42,  Locked, {}, {"Bright click-set", "When ticked, a click on the image sets the bright end of the range"}},
    {"ClickMin",        CheckBox,    "Dark \"Click-Set\"",                     4800,  4800,  1575,  380,  Regular, lightGrey,   none,              43,  Locked, {}, {"Dark click-set", "When ticked, a click on the image sets the dark end of the range"}},
    {"labX",            Label,       "X",                                      7440,  4560,   255,  260,  Regular, lightGrey,   none,              39,  Free,   aligned(Align::Centre)},
    {"Xbox",            TextBox,     "",                                       7680,  4560,   375,  300,  Regular, none,        none,              33,  Free,   {}, {"Pixel X", "Image column of the readout point"}},
    {"labY",            Label,       "Y",                                      8040,  4560,   255,  260,  Regular, lightGrey,   none,              40,  Free,   aligned(Align::Centre)},
    {"Ybox",            TextBox,     "",                                       8280,  4560,   375,  300,  Regular, none,        none,              34,  Free,   {}, {"Pixel Y", "Image row of the readout point"}},
    {"labPIXVAL",       Label,       "Pixel Value",                            6720,  4800,   975,  260,  Regular, lightGrey,   none,              41,  Free,   aligned(Align::Centre)},
    {"VALUEbox",        TextBox,     "",                                       7680,  4800,   975,  300,  Regular, none,        none,              35,  Free,   {}, {"Pixel value", "Value of the image cell at the readout point"}},
    {"Picture4",        Picture,     "",                                       3840,  4440,  5655,  740,  None,    none,        none,              44,  Free,   {.visible = false, .scale = Scale::Twips}, {"Range message", "", QAccessible::StaticText}},
    // Brightness enhancement panel
    {"Shape3",          RoundShape,  "",                                       3960,  5280,  5535, 1575,  None,    periwinkle,  none,            none,  Free},
    {"Label9",          Label,       "Brightness Enhancement",                 4080,  5400,  2295,  255,  Regular, periwinkle,  none,              13,  Free},
    {"Picture3",        Picture,     "",                                       4080,  5640,  1935,  975,  None,    none,        rgb(255, 0, 0),    10,  Free,   userScale(0, 1, 1, -2), {"Boost curve", "Gain across the display range; a green mark shows the pixel value read", QAccessible::Graphic}},
    {"Label10(0)",      Label,       "Dark",                                   4080,  6600,   495,  240,  Regular, periwinkle,  none,              28,  Free,   indexed(0)},
    {"Label8(0)",       Label,       "Mid-lev",                                4680,  6600,   615,  240,  Regular, periwinkle,  none,              21,  Free,   indexed(0)},
    {"Label12(0)",      Label,       "Bright",                                 5520,  6600,   495,  240,  Regular, periwinkle,  none,              20,  Free,   indexed(0)},
    {"Label5",          Label,       "x10.0",                                  6120,  5640,   615,  255,  Default, periwinkle,  none,              14,  Free,   aligned(Align::Right)},
    {"Label7",          Label,       "--",                                     6240,  6045,   495,  255,  Default, periwinkle,  none,              16,  Free,   aligned(Align::Right)},
    {"Label6",          Label,       "x 0.10",                                 6120,  6480,   615,  260,  Default, periwinkle,  none,              15,  Free,   aligned(Align::Right)},
    {"Label10(1)",      Label,       "Dark",                                   6720,  5400,   495,  255,  Regular, periwinkle,  none,              19,  Free,   {.align = Align::Centre, .index = 1}},
    {"Label8(1)",       Label,       "Mid-lev",                                7320,  5400,   615,  255,  Regular, periwinkle,  none,              18,  Free,   {.align = Align::Centre, .index = 1}},
    {"Label12(1)",      Label,       "Bright",                                 7920,  5400,   495,  255,  Regular, periwinkle,  none,              17,  Free,   {.align = Align::Centre, .index = 1}},
    {"Dboost",          VScroll,     "",                                       6840,  5640,   255, 1100,  None,    none,        none,              11,  Locked, scrollBar(100, -100, 5, 20, 0), {"Dark boost"}},
    {"Mboost",          VScroll,     "",                                       7440,  5640,   255, 1100,  None,    none,        none,              12,  Locked, scrollBar(100, -100, 5, 20, 0), {"Mid-level boost"}},
    {"Bboost",          VScroll,     "",                                       8040,  5640,   255, 1100,  None,    none,        none,              27,  Locked, scrollBar(100, -100, 5, 20, 0), {"Bright boost"}},
    {"Boostreset",      Button,      "RESET",                                  8400,  5880,   855,  620,  Default, none,        none,              22,  Locked, {}, {"Reset boosts", "Sets the three boosts back to 0"}},
};

// The tab column holds 0 to 56, each number once, and the four shapes have none. A row added or
// removed has to leave that run unbroken, so taking out place 30 means renumbering those after it.
static_assert(focusPlacesRunFromZero(table));

}  // namespace

// Views the table itself, in the order written, which is not the focus order: Drive1 comes before
// Dir1 here. The table has static storage, so the span stays valid for the whole run and the
// caller frees nothing.
std::span<const Control> controls() { return table; }
std::span<const char* const> tabOrder()
{
    // Static because the returned span only borrows the vector's storage; a plain local would be
    // gone by the time the caller read it. It is filled on the first call and reused after that,
    // which works because the table is constant. By place, Dir1 (0) precedes Drive1 (1) and File1
    // (2).
    static const std::vector<const char*> order = focusOrderOf(table);
    return order;
}

}  // namespace layout::form1

// Every typed handle of Form1Controls names a row of the table above, of a kind it can hold.
namespace {

using layout::Kind;

// Deleted instead of returning false: a handle of a class with no line below then stops the build
// at the missing case, not with a message that blames the table. A new control class needs its own
// specialisation, placed before the checks at the end that use it.
template <typename Handle>
constexpr bool holds(Kind) = delete;
// The match is on the exact class: one derived from a class listed here would still need a line of
// its own.
template <> constexpr bool holds<DriveList>(Kind k) { return k == Kind::DriveList; }
template <> constexpr bool holds<DirList>(Kind k) { return k == Kind::DirList; }
template <> constexpr bool holds<FileList>(Kind k) { return k == Kind::FileList; }
template <> constexpr bool holds<QLabel>(Kind k) { return k == Kind::Label; }
template <> constexpr bool holds<QLineEdit>(Kind k) { return k == Kind::TextBox; }
template <> constexpr bool holds<QPushButton>(Kind k) { return k == Kind::Button; }
template <> constexpr bool holds<QCheckBox>(Kind k) { return k == Kind::CheckBox; }
template <> constexpr bool holds<QRadioButton>(Kind k) { return k == Kind::Option; }
// Covers the progress bars and the status line as well as the image, since all are Picture rows.
// Shape and RoundShape have no line, so no handle can name one.
template <> constexpr bool holds<PictureSurface>(Kind k) { return k == Kind::Picture; }
// The one class that stands for two kinds. Direction is therefore not checked: Darkest (HScroll)
// and Dboost (VScroll) would both pass, and swapping a row's kind between the two goes unnoticed
// here.
template <> constexpr bool holds<QScrollBar>(Kind k) { return k == Kind::HScroll || k == Kind::VScroll; }

// True only if the table has a row of that name and its kind suits Handle. The table sits in an
// unnamed namespace, which other files cannot reach, so the checks have to stay in this one.
template <typename Handle>
constexpr bool laidOutAs(std::string_view name)
{
    const layout::Control* row = layout::rowNamed(layout::form1::table, name);
    // The null test comes first: a missing name then gives false and the readable message, where
    // following a null pointer in a constant expression would be a different compile error.
    return row && holds<Handle>(row->kind);
}

// Turns one handle into one compile-time check. The # operator makes the name both the text looked
// up and part of the message, so for QScrollBar and Darkest a failure reads
// "Form1Controls::Darkest: no QScrollBar of this name in the layout". The same words cover a
// missing row and a row of the wrong kind.
#define CRESCENT_CHECK_HANDLE(type, name) \
    static_assert(laidOutAs<type>(#name), "Form1Controls::" #name ": no " #type " of this name in the layout");
// Applies the macro to the type and name pairs of the handle list, so renaming a row or changing
// its kind breaks the build until the list agrees. The check runs one way: a table row with no
// handle, such as a shape, raises nothing.
CRESCENT_FORM1_HANDLES(CRESCENT_CHECK_HANDLE)
#undef CRESCENT_CHECK_HANDLE

}  // namespace
