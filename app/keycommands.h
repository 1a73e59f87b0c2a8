#pragma once
// The keyboard's commands, one row each: where the keys work, the keys, the words that say
// what they do, whether a filter preview locks them, what they run and the controls whose
// tooltips name them. The main window builds its actions from the rows; `crescent --help`,
// the README's and the manual's key lists and the tooltips are read from them too.
// A new key is a row here plus the handler it runs.

#include "ui/layout.h"

#include <array>
#include <span>
#include <string>

class MainWindow;
class PreviewLock;
class QWidget;

namespace crescent {

enum class KeyPlace {
    Anywhere,    // in any of the program's windows
    Window,      // anywhere in the main window
    FitsFrame,   // anywhere in the main window, with a FITS frame loaded
    Wheel,       // the wheel over the image, with a FITS frame loaded (FrameHandlers reads it)
    Image,       // on the image, while it has the focus
    Zoom,  // in the zoom dialog
    FrameView,  // in the frame window
};

struct KeyCommand {
    KeyPlace place;
    const char* keys;  // Qt's portable key names, alternatives separated by "; "
    const char* words;
    layout::Preview preview;
    void (*run)(MainWindow&);  // none for the wheel's rows
    std::array<const char*, 2> controls = {};  // the controls whose tooltips name the keys
};

std::span<const KeyCommand> keyCommands();

// The rows' places in the order the lists show them, with their headings.
std::span<const KeyPlace> keyPlaces();
const char* placeHeading(KeyPlace place);

// "Ctrl++ or Ctrl+=": a row's alternatives as the lists name them.
std::string keysText(const KeyCommand& command);

// The key part of `crescent --help`.
std::string keysHelpText();

// An action for every row but the wheel's, on the widget its place names: the window, the
// image or the zoom dialog. A preview's lock disables the rows it locks.
void buildKeyCommands(MainWindow& window, PreviewLock& lock);

// Every control of `window` that takes the focus gets a tooltip, and the same accessible
// description: the one its layout row or handler gave, with the keys of the rows that name
// it. A tooltip a handler keeps up to date itself is left as it is.
void describeControls(QWidget& window);

}  // namespace crescent
