// The zoom dialog, CCDZoom. Positions and sizes in twips from the client area's top-left.
#include "ui/layout.h"

namespace layout::ccdzoom {
namespace {

constexpr int lightYellow = rgb(255, 255, 224);

using enum Kind;
using enum Font;
using enum Preview;

// A row's position sets when its control is created and its tab cell sets its place in the focus
// order, so the two orders are independent. Zoomlevel holds tenths because a scroll bar has whole
// steps only: value 10 is magnification 1, 25 is 2.5 and 100 is 10.
constexpr Control table[] = {
    // name         kind      caption                        left   top  width height font     back         fore          tab  preview  settings  access
    {"Label2",      Label,    "ZOOM--Magnifies the image.",   360,  240, 3495,  380, Large,   lightYellow, rgb(0, 0, 255),  5, Free},
    {"Zoomlevel",   HScroll,  "",                             240,  600, 4095,  255, None,    none,        none,            3, Free, {.min = 10, .max = 100, .smallChange = 1, .largeChange = 10, .value = 10}, {"Magnification", "From 1 to 10 in steps of 0.1"}},
    {"Label1",      Label,    "Magnification:",               240,  960, 1215,  260, Default, lightYellow, none,            4, Free},
    {"Zoommag",     TextBox,  "",                            1560,  960,  495,  300, Default, lightYellow, none,            0, Free, {}, {"Magnification", "The magnification the bar stands at"}},
    {"Zoombutton",  Button,   "ZOOM",                         240, 1320, 2055,  495, Default, none,        none,            1, Free, {}, {"", "Zooms by the chosen magnification at the next display"}},
    {"Zoomcancel",  Button,   "Cancel Zoom",                 2640, 1320, 1695,  495, Default, none,        none,            2, Free, {}, {"", "Closes without changing the magnification"}},
};

// The tab cells read 5, 3, 4, 0, 1, 2: every place from 0 to 5 once. Renumber the others when a
// row is added or removed.
static_assert(focusPlacesRunFromZero(table));

}  // namespace

std::span<const Control> controls() { return table; }
std::span<const char* const> tabOrder()
{
    // Static, because the caller gets a span into this vector and it must outlive the call. The
    // order comes out as Zoommag, Zoombutton, Zoomcancel, Zoomlevel, Label1, Label2.
    static const std::vector<const char*> order = focusOrderOf(table);
    return order;
}

}  // namespace layout::ccdzoom
