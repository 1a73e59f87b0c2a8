// The zoom dialog, CCDZoom. Positions and sizes in twips from the client area's top-left.
#include "ui/layout.h"

namespace layout::ccdzoom {
namespace {

constexpr int lightYellow = rgb(255, 255, 224);

using enum Kind;
using enum Font;

const Control table[] = {
    // name         kind      caption                        left   top  width height font     back         fore
    {"Label2",      Label,    "ZOOM--Magnifies the image.",   360,  240, 3495,  380, Large,   lightYellow, rgb(0, 0, 255)},
    {"Zoomlevel",   HScroll,  "",                             240,  600, 4095,  255, None,    none,        none, {.min = 10, .max = 100, .smallChange = 1, .largeChange = 10, .value = 10}},
    {"Label1",      Label,    "Magnification:",               240,  960, 1215,  260, Default, lightYellow, none},
    {"Zoommag",     TextBox,  "",                            1560,  960,  495,  300, Default, lightYellow, none},
    {"Zoombutton",  Button,   "ZOOM",                         240, 1320, 2055,  495, Default, none,        none},
    {"Zoomcancel",  Button,   "Cancel Zoom",                 2640, 1320, 1695,  495, Default, none,        none},
};

const char* const focusOrder[] = {"Zoommag", "Zoombutton", "Zoomcancel", "Zoomlevel", "Label1", "Label2"};

}  // namespace

std::span<const Control> controls() { return table; }
std::span<const char* const> tabOrder() { return focusOrder; }

}  // namespace layout::ccdzoom
