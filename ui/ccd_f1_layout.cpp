// The main window, Form1. Positions and sizes in twips from the client area's top-left.
#include "ui/layout.h"

namespace layout::form1 {
namespace {

constexpr int yellow = rgb(255, 255, 128);
constexpr int peach = rgb(255, 224, 192);
constexpr int lightCyan = rgb(192, 255, 255);
constexpr int lightGrey = rgb(224, 224, 224);
constexpr int periwinkle = rgb(128, 128, 255);
constexpr int white = rgb(255, 255, 255);
constexpr int black = rgb(0, 0, 0);

using enum Kind;
using enum Font;

Settings scrollBar(int min, int max, int small, int large, int value) { return {.min = min, .max = max, .smallChange = small, .largeChange = large, .value = value}; }
Settings userScale(double l, double t, double w, double h) { return {.scale = Scale::User, .scaleLeft = l, .scaleTop = t, .scaleWidth = w, .scaleHeight = h}; }
Settings aligned(Align a) { return {.align = a}; }
Settings indexed(int i) { return {.index = i}; }
const Settings disabled{.enabled = false};
const Settings twips{.scale = Scale::Twips};

const Control table[] = {
    // name             kind        caption                                  left   top  width height font     back        fore
    // File selection panel
    {"Shape1",          Shape,      "",                                       120,  120, 3615, 2660, None,    yellow,     none},
    {"Drive1",          DriveList,  "",                                       240,  240, 3375,  315, None,    none,       none},
    {"Dir1",            DirList,    "",                                       240,  600, 1575,  930, None,    none,       none},
    {"File1",           FileList,   "",                                      1920,  600, 1695, 1005, None,    none,       none},
    {"Label1",          Label,      "Selected Image:",                        240, 1560, 1575,  260, Default, yellow,     none},
    {"Text1",           TextBox,    "",                                       240, 1800, 3375,  300, Default, none,       none},
    {"Loadbutton",      Button,     "Load Image",                             240, 2160, 1455,  495, Default, none,       none, disabled},
    {"LSTopbar",        Picture,    "",                                      1800, 2160, 1815,  140, None,    none,       rgb(128, 0, 0), userScale(0, 0, 374, 5)},
    {"LSBotbar",        Picture,    "",                                      1800, 2280, 1815,  140, None,    none,       rgb(0, 0, 128), userScale(0, 0, 241, 5)},
    {"LStext",          Picture,    "",                                      1800, 2400, 1815,  255, None,    none,       rgb(255, 0, 0), twips},
    // Action buttons
    {"Display",         Button,     "DISPLAY/REFRESH",                        120, 2880, 2415,  495, Default, black,      none},
    {"PrintButton",     Button,     "Print",                                 2880, 2880,  735,  495, Default, none,       none},
    // Filter panel
    {"Shape4",          RoundShape, "",                                       120, 3435, 3135, 1380, None,    peach,      none},
    {"Label11",         Label,      "FILTERING",                              360, 3480, 1215,  255, Default, peach,      none},
    {"Average",         CheckBox,   "Average",                                360, 3720, 1095,  255, Default, peach,      none},
    {"Blur",            CheckBox,   "Blur",                                   360, 3960, 1095,  255, Default, peach,      none},
    {"Crispen",         CheckBox,   "Crispen",                                360, 4200, 1095,  255, Default, peach,      none},
    {"Sharpen",         CheckBox,   "Sharpen",                                360, 4440, 1095,  255, Default, peach,      none},
    {"UseFilter",       Button,     "Use Filter",                            1560, 3600, 1575,  375, Default, none,       none, disabled},
    {"MakePerm",        Button,     "Make Permanent",                        1560, 3960, 1575,  375, Default, none,       none, disabled},
    {"CancelFilt",      Button,     "Cancel Filter",                         1560, 4320, 1575,  375, Default, none,       none, disabled},
    // Colour scheme panel
    {"Shape2",          RoundShape, "",                                       120, 4920, 3135, 1935, None,    lightCyan,  none},
    {"Label2",          Label,      "COLOR SCHEME",                           240, 5040, 1575,  195, Default, lightCyan,  none},
    {"Whiteonblack",    Option,     "White on Black (Positive Grayscale)",    240, 5300, 2900,  200, Regular, lightCyan,  none, indexed(0)},
    {"BlackonWhite",    Option,     "Black on White (Negative Grayscale)",    240, 5520, 2900,  200, Regular, lightCyan,  none, indexed(1)},
    {"Contour",         Option,     "Contour/Level--# of levels:",            240, 5740, 2175,  195, Regular, lightCyan,  none},
    {"numlevels",       TextBox,    "10",                                    2400, 5760,  375,  300, Regular, none,       none},
    {"Falserandom",     Option,     "False-color (Random)",                   240, 5960, 2900,  200, Regular, lightCyan,  none, indexed(2)},
    {"Falserainbow",    Option,     "False-color (Progressive--Rainbow)",     240, 6180, 2900,  200, Regular, lightCyan,  none, indexed(3)},
    {"FalseTricolor",   Option,     "False-color (Progressive--Tri-Color)",   240, 6400, 2900,  200, Regular, lightCyan,  none},
    // Image area and display range
    {"Picture1",        Picture,    "",                                      3840,  120, 5652, 3732, None,    lightGrey,  white, {.crossHair = true}},
    {"Darkest",         HScroll,    "",                                      3840, 3840, 5655,  240, None,    none,       none, scrollBar(0, 1000, 1, 10, 0)},
    {"Colorbar",        Picture,    "",                                      3840, 4080, 5655,  135, None,    none,       none, userScale(0, 0, 1000, 6)},
    {"Brightest",       HScroll,    "",                                      3840, 4200, 5655,  240, None,    none,       none, scrollBar(0, 1000, 1, 10, 1000)},
    {"Label4",          Label,      "Darkest Pixels",                        3840, 4440,  735,  375, Regular, lightGrey,  none},
    {"Label3",          Label,      "Brightest Pixels",                      8760, 4440,  735,  375, Regular, lightGrey,  none, aligned(Align::Right)},
    // Pixel readout and click-set
    {"ClickMax",        CheckBox,   "Bright \"Click-Set\"",                  4800, 4560, 1695,  260, Regular, lightGrey,  none},
    {"ClickMin",        CheckBox,   "Dark \"Click-Set\"",                    4800, 4800, 1575,  380, Regular, lightGrey,  none},
    {"labX",            Label,      "X",                                     7440, 4560,  255,  260, Regular, lightGrey,  none, aligned(Align::Centre)},
    {"Xbox",            TextBox,    "",                                      7680, 4560,  375,  300, Regular, none,       none},
    {"labY",            Label,      "Y",                                     8040, 4560,  255,  260, Regular, lightGrey,  none, aligned(Align::Centre)},
    {"Ybox",            TextBox,    "",                                      8280, 4560,  375,  300, Regular, none,       none},
    {"labPIXVAL",       Label,      "Pixel Value",                           6720, 4800,  975,  260, Regular, lightGrey,  none, aligned(Align::Centre)},
    {"VALUEbox",        TextBox,    "",                                      7680, 4800,  975,  300, Regular, none,       none},
    {"Picture4",        Picture,    "",                                      3840, 4440, 5655,  740, None,    none,       none, {.visible = false, .scale = Scale::Twips}},
    // Brightness enhancement panel
    {"Shape3",          RoundShape, "",                                      3960, 5280, 5535, 1575, None,    periwinkle, none},
    {"Label9",          Label,      "Brightness Enhancement",                4080, 5400, 2295,  255, Regular, periwinkle, none},
    {"Picture3",        Picture,    "",                                      4080, 5640, 1935,  975, None,    none,       rgb(255, 0, 0), userScale(0, 1, 1, -2)},
    {"Label10(0)",      Label,      "Dark",                                  4080, 6600,  495,  240, Regular, periwinkle, none, indexed(0)},
    {"Label8(0)",       Label,      "Mid-lev",                               4680, 6600,  615,  240, Regular, periwinkle, none, indexed(0)},
    {"Label12(0)",      Label,      "Bright",                                5520, 6600,  495,  240, Regular, periwinkle, none, indexed(0)},
    {"Label5",          Label,      "x10.0",                                 6120, 5640,  615,  255, Default, periwinkle, none, aligned(Align::Right)},
    {"Label7",          Label,      "--",                                    6240, 6045,  495,  255, Default, periwinkle, none, aligned(Align::Right)},
    {"Label6",          Label,      "x 0.10",                                6120, 6480,  615,  260, Default, periwinkle, none, aligned(Align::Right)},
    {"Label10(1)",      Label,      "Dark",                                  6720, 5400,  495,  255, Regular, periwinkle, none, {.align = Align::Centre, .index = 1}},
    {"Label8(1)",       Label,      "Mid-lev",                               7320, 5400,  615,  255, Regular, periwinkle, none, {.align = Align::Centre, .index = 1}},
    {"Label12(1)",      Label,      "Bright",                                7920, 5400,  495,  255, Regular, periwinkle, none, {.align = Align::Centre, .index = 1}},
    {"Dboost",          VScroll,    "",                                      6840, 5640,  255, 1100, None,    none,       none, scrollBar(100, -100, 5, 20, 0)},
    {"Mboost",          VScroll,    "",                                      7440, 5640,  255, 1100, None,    none,       none, scrollBar(100, -100, 5, 20, 0)},
    {"Bboost",          VScroll,    "",                                      8040, 5640,  255, 1100, None,    none,       none, scrollBar(100, -100, 5, 20, 0)},
    {"Boostreset",      Button,     "RESET",                                 8400, 5880,  855,  620, Default, none,       none},
};

const char* const focusOrder[] = {
    "Dir1", "Drive1", "File1", "Text1", "Label1", "Loadbutton", "Picture1", "Label2", "Label3", "Label4",
    "Picture3", "Dboost", "Mboost", "Label9", "Label5", "Label6", "Label7", "Label12(1)", "Label8(1)",
    "Label10(1)", "Label12(0)", "Label8(0)", "Boostreset", "LStext", "LSTopbar", "LSBotbar", "Display",
    "Bboost", "Label10(0)", "Falserainbow", "Falserandom", "BlackonWhite", "Whiteonblack", "Xbox", "Ybox",
    "VALUEbox", "Darkest", "Brightest", "Colorbar", "labX", "labY", "labPIXVAL", "ClickMax", "ClickMin",
    "Picture4", "Crispen", "Sharpen", "Average", "Blur", "UseFilter", "MakePerm", "CancelFilt",
    "FalseTricolor", "Label11", "PrintButton", "Contour", "numlevels",
};

}  // namespace

std::span<const Control> controls() { return table; }
std::span<const char* const> tabOrder() { return focusOrder; }

}  // namespace layout::form1
