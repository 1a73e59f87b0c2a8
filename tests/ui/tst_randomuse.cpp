// A long, seeded run of random user actions through the real windows, checking after each
// one what must always hold: the range stays ordered, the filter lock and the enabled state
// of every control agree, zlevel.ccd holds a magnification in its format, and every display
// pass shows what the plain display logic draws for the current state. Text images and FITS
// frames are loaded, typed, clicked and dropped; the frame keys, the wheel, Ctrl+R and
// Ctrl+S (into a folder of the run's own) are pressed.
//
// CRESCENT_RANDOM_USE_ACTIONS sets the length of the run, CRESCENT_RANDOM_USE_SEED its seed.
// A failure names the seed and the shortest list of actions found that still fails;
// CRESCENT_RANDOM_USE_TRACE=1 names each action as it starts, for a run that crashes.
#include "fitsframes.h"
#include "layoutrows.h"
#include "replayshrink.h"
#include "noprinter.h"
#include "scrollbarparts.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "core/colourtable.h"
#include "core/levelrule.h"
#include "core/numbers.h"
#include "core/zlevelfile.h"
#include "display/colourschemes.h"
#include "display/view.h"
#include "filters/filterhandlers.h"
#include "fits/framehandlers.h"
#include "ui/filelists.h"
#include "ui/picturesurface.h"
#include "zoom/zoomdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <span>
#include <vector>

using namespace crescent;

namespace {

// A kind needs a case in describe() and in perform() and a weight in randomActions(); one without
// a weight is never drawn.
enum class Kind { Button, CheckBox, Option, Scroll, Type, Pointer, Zoom, Load, Background, FrameKey, Wheel, Drop,
                  AutoRange, Save };

// One user action. What it works on and how are drawn from the numbers when it runs, so
// any part of a recorded list replays the same way.
struct Action {
    // Decides how the numbers below are read; the same draw means different things for different
    // kinds.
    Kind kind;
    // Picks the target by remainder from a table, so any 32-bit draw is valid. Adding an entry to
    // a table changes what an old seed does.
    quint32 what;
    // Picks the variant: typed or clicked, moved or pressed, accepted or cancelled. describe() and
    // perform() must reduce it in the same way, or a report names steps that did not happen.
    quint32 how;
    // Mostly a position, but also the choice of key for a scroll bar, the sideways flag of the
    // wheel and the seed of the moves in the zoom dialog.
    quint32 x;
    quint32 y;
    // Filled for Type and left empty for the other kinds. It is stored rather than drawn at
    // replay, so a shortened list types the same characters.
    QString text;
};

// Object names, looked up by control(). perform() dereferences the result, so each must name a
// QPushButton of the window.
const char* const buttonNames[] = {"Loadbutton", "Display", "PrintButton", "UseFilter", "MakePerm", "CancelFilt",
                                   "Boostreset"};
// The filter boxes in registry order, then the click-set boxes (the names are literals).
const char* checkBoxName(quint32 draw)
{
    // The two extra places follow the registry: a remainder equal to its size gives ClickMax, one
    // more gives ClickMin.
    const std::size_t k = draw % (filterRegistry.size() + 2);
    return k < filterRegistry.size() ? filterRegistry[k].control.data() : k == filterRegistry.size() ? "ClickMax" : "ClickMin";
}
const char* const scrollBarNames[] = {"Darkest", "Brightest", "Dboost", "Mboost", "Bboost"};
const char* const boxNames[] = {"Text1", "numlevels"};
// In the order of the cases in Session::scroll(), with "drag" as its default; both reduce the draw
// by this table's length, so a reordering has to be made in both places.
const char* const scrollWays[] = {"back arrow", "forward arrow", "trough", "key", "drag"};
// Used on the main window's bars and again on Zoomlevel in the zoom dialog.
const Qt::Key scrollKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                              Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};

// The files a load can name: good images, huge and odd values, nothing, no file, a folder;
// FITS frames larger and smaller than the grid (one named .dat, so File1 lists it) and a file
// that only starts as one.
struct ImageFile {
    const char* name;
    // Tells the Session constructor what to create: bytes from fileContents(), nothing, a
    // directory, or a frame from fitsContents(). header.fits is Plain because its bytes are
    // written by hand.
    enum { Plain, Missing, Folder, Fits } form;
};
// The contents are chosen by name. A Plain name that fileContents() does not know becomes an empty
// file, which is how empty.dat gets its form; camera.fits and frame.dat share one frame.
const ImageFile imageFiles[] = {{"ramp.dat", ImageFile::Plain},  {"small.dat", ImageFile::Plain},
                                {"huge.dat", ImageFile::Plain},  {"empty.dat", ImageFile::Plain},
                                {"missing.dat", ImageFile::Missing}, {"folder.dat", ImageFile::Folder},
                                {"camera.fits", ImageFile::Fits}, {"frame.dat", ImageFile::Fits},
                                {"float.fits", ImageFile::Fits},  {"header.fits", ImageFile::Plain}};

// The keys that step through a frame.
const QKeyCombination frameKeys[] = {
    Qt::CTRL | Qt::Key_Left,  Qt::CTRL | Qt::Key_Right, Qt::CTRL | Qt::Key_Up, Qt::CTRL | Qt::Key_Down,
    Qt::CTRL | Qt::SHIFT | Qt::Key_Left, Qt::CTRL | Qt::SHIFT | Qt::Key_Right, Qt::CTRL | Qt::SHIFT | Qt::Key_Up,
    Qt::CTRL | Qt::SHIFT | Qt::Key_Down, Qt::CTRL | Qt::Key_Home, Qt::CTRL | Qt::Key_Minus, Qt::CTRL | Qt::Key_Plus,
    Qt::CTRL | Qt::Key_Equal};
// Qt counts wheel turns in eighths of a degree, 120 to a notch of a common mouse. So 60 is half a
// notch and -360 three notches the other way.
const int wheelAngles[] = {120, -120, 240, -360, 60};
// Must keep the order and length of wheelModifierNames: the same draw indexes both, one to act and
// one to describe.
const Qt::KeyboardModifiers wheelModifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
const char* const wheelModifierNames[] = {"", " with Shift", " with Ctrl"};

// Takes the array by reference so that its length is known and the remainder is a valid index.
// With the seven button names a draw of 16 gives 16 % 7 = 2, PrintButton.
template <typename T, std::size_t N>
T pick(const T (&options)[N], quint32 draw)
{
    return options[draw % N];
}

// The option button of a scheme of the registry.
const char* schemeOption(quint32 draw)
{
    // The remainder needs at least one scheme in the registry.
    const std::span<const ColourScheme> schemes = colourSchemes();
    return schemes[draw % schemes.size()].control;
}

QByteArray fileContents(const char* name)
{
    // Stays empty for a name that matches no branch below.
    QByteArray bytes;
    if (qstrcmp(name, "ramp.dat") == 0) {
        for (int y = 0; y < gridHeight; ++y) {
            // The remainder keeps the values within 0 to 65535 and makes the ramp wrap: x = 200, y
            // = 150 gives 34600 + 46650 = 81250, written as 15714.
            for (int x = 0; x < gridWidth; ++x)
                bytes += QByteArray::number((x * 173 + y * 311) % 65536) + '\t';
            // The last value of a row has a tab after it too, so the reader also meets a trailing
            // separator.
            bytes += "\r\n";
        }
    } else if (qstrcmp(name, "small.dat") == 0) {
        // Rows of 4, 4 and 2 values: the last one ends early, and the text stops long before a
        // full grid.
        bytes = "0\t1000\t12.5\t65535\r\n30000\t13.5\t7\t40000\r\n2\t3\r\n";
    } else if (qstrcmp(name, "huge.dat") == 0) {
        // Mixes numbers too large and too small for a double (1e400, 1e-400), prefixed and
        // D-exponent forms, a value just above 65535, and entries that are no plain number, such
        // as --3 and x.
        bytes = "1e308\t-1e308\t1e400\t99999999999\t-5\t&HFFFF\t&O777\t1D3\r\n"
                "65536\t-0\t.5\t4.5e4\t1e-400\t+7\t--3\tx\r\n";
    } else if (qstrcmp(name, "header.fits") == 0) {
        // One 80-character FITS card with no END card after it: enough to look like a FITS file by
        // its first bytes, but not a complete header.
        bytes = QByteArray("SIMPLE  =                    T").leftJustified(80, ' ');
    }
    return bytes;
}

// The first argument of frameOf() follows FITS BITPIX: -32 for 32-bit floating point, 16 for
// signed 16-bit integers. A name other than float.fits gets the camera frame.
FitsFrame fitsContents(const char* name)
{
    if (qstrcmp(name, "float.fits") == 0)  // fractions with blanks, smaller than the grid
        return frameOf(-32, 300, 200, [](long x, long y) { return (x * y) % 13 == 0 ? NAN : std::sin(double(x)) * y; });
    // A camera's counts: 1100 x 700, so that the window pans and bins three times.
    FitsFrame frame = frameOf(16, 1100, 700, [](long x, long y) { return double((x * 37 + y * 101) % 60000) - 32768; });
    // Undoes the shift made above, which lets counts up to 59999 fit a signed 16-bit value. At x =
    // 10, y = 20 the count 2390 is stored as -30378, and adding 32768 gives 2390 again.
    frame.keys = {{"BZERO", 32768.0}};
    return frame;
}

// Names an action for the trace and the failure report without running it. It repeats the
// remainders that perform() and its helpers use, so a change to one belongs in the other.
QString describe(const Action& action)
{
    switch (action.kind) {
    case Kind::Button:
        return QStringLiteral("click %1").arg(pick(buttonNames, action.what));
    case Kind::CheckBox:
        return QStringLiteral("click %1").arg(checkBoxName(action.what));
    case Kind::Option:
        return QStringLiteral("click %1").arg(schemeOption(action.what));
    case Kind::Scroll:
        return QStringLiteral("scroll %1 by %2 (%3, %4)")
            .arg(pick(scrollBarNames, action.what), pick(scrollWays, action.how))
            .arg(action.x)
            .arg(action.y);
    case Kind::Type:
        // The three texts go in with a single arg() call, which replaces the markers in one pass.
        // Typed text can itself contain something like %1, and chained calls would substitute into
        // it.
        return QStringLiteral("type into %1%2: \"%3\"")
            .arg(pick(boxNames, action.what), action.how % 2 ? QStringLiteral(" after clearing it") : QString(),
                 action.text);
    case Kind::Pointer:
        return QStringLiteral("pointer on Picture1 at (%1, %2), %3")
            .arg(action.x)
            .arg(action.y)
            .arg(action.how % 3 == 0 ? "move only" : action.how % 3 == 1 ? "left click" : "move and left click");
    // The low bit of how picks the mouse button and the next bit the answer. For how = 5 that is a
    // right click, then 5 / 2 % 2 = 0, Cancel Zoom.
    case Kind::Zoom:
        return QStringLiteral("%1 click on Picture1 at (%2, %3), Zoomlevel moved %4 times, then %5")
            .arg(action.how % 2 ? "right" : "middle")
            .arg(action.x)
            .arg(action.y)
            .arg(action.what % 4)
            .arg(action.how / 2 % 2 ? "ZOOM" : "Cancel Zoom");
    case Kind::Load:
        return QStringLiteral("load %1 by %2")
            .arg(pick(imageFiles, action.what).name)
            .arg(action.how % 2 ? "typing its name" : "clicking it in File1");
    case Kind::Background:
        return QStringLiteral("click the window background");
    case Kind::FrameKey:
        return QStringLiteral("press %1").arg(QKeySequence(pick(frameKeys, action.what)).toString());
    case Kind::Wheel:
        return QStringLiteral("turn the wheel %1 over Picture1%2%3")
            .arg(pick(wheelAngles, action.what))
            .arg(pick(wheelModifierNames, action.how))
            .arg(action.x % 4 == 0 ? QStringLiteral(" sideways") : QString());
    case Kind::Drop:
        return QStringLiteral("drop %1 on the window").arg(pick(imageFiles, action.what).name);
    case Kind::AutoRange:
        return QStringLiteral("press Ctrl+R");
    case Kind::Save:
        return QStringLiteral("press Ctrl+S and %1").arg(action.how % 3 == 0 ? "cancel" : "save");
    }
    // Each named kind returns above; this covers a value outside the enum.
    return {};
}

// Draws from the caller's generator, and the number of draws depends on the text, so a change here
// alters the actions that follow for the same seed.
QString junkText(std::mt19937& random)
{
    // Gives 0 to below - 1; below must be positive.
    const auto draw = [&](int below) { return static_cast<int>(random() % static_cast<quint32>(below)); };
    static const QString numbers[] = {"0", "1", "-1", "7", "12.5", "1e9", "1e400", "-0", "&H1F", " 3 ", "1000",
                                      "2.5e-3", "99999999999999999999", "1D2", "."};
    switch (draw(3)) {
    case 0:
        return numbers[draw(std::size(numbers))];
    case 1:
        // From -1000 to 1999, so negative numbers turn up in a third of the draws.
        return QString::number(draw(3000) - 1000);
    default: {
        static const QString odd = QStringLiteral("\u00e9\u65e5\u00ff&HDE.-+e\t/\\\"'");
        QString text;
        // Up to 11 characters, possibly none. About three in four are printable ASCII, 0x20 to
        // 0x7E; the rest come from the odd set, which holds pieces of number syntax, quotes and
        // characters beyond ASCII.
        for (int length = draw(12); length > 0; --length)
            text += draw(4) ? QChar(0x20 + draw(0x5F)) : odd[draw(odd.size())];
        return text;
    }
    }
}

std::vector<Action> randomActions(quint32 seed, int count)
{
    // The sequence of std::mt19937 is fixed by the standard. Plain remainders keep the list the
    // same with every library, while the standard distributions may differ between them.
    std::mt19937 random(seed);
    // Weights: what users do most, the range and boost bars and the pointer, comes most.
    const std::pair<Kind, int> weights[] = {{Kind::Button, 20},  {Kind::CheckBox, 12}, {Kind::Option, 8},
                                            {Kind::Scroll, 22},  {Kind::Type, 8},      {Kind::Pointer, 15},
                                            {Kind::Zoom, 4},     {Kind::Load, 8},      {Kind::Background, 2},
                                            {Kind::FrameKey, 10}, {Kind::Wheel, 4},    {Kind::Drop, 2},
                                            {Kind::AutoRange, 2}, {Kind::Save, 1}};
    // The weights are shares of their sum, now 118, so Scroll comes up in 22 of 118 draws on
    // average. They need not add up to a round number.
    int total = 0;
    for (const auto& [kind, weight] : weights)
        total += weight;
    std::vector<Action> actions;
    actions.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int chosen = static_cast<int>(random() % static_cast<quint32>(total));
        Kind kind = Kind::Button;
        // Walks the weights, taking each one off until the rest falls inside one. A draw of 35
        // passes Button (15 left) and CheckBox (3 left) and stops at Option, as 3 < 8.
        for (const auto& [candidate, weight] : weights) {
            if (chosen < weight) {
                kind = candidate;
                break;
            }
            chosen -= weight;
        }
        const auto draw = [&] { return static_cast<quint32>(random()); };
        // Inside braces the draws run from left to right, so what, how, x and y get their numbers
        // in a fixed order. As function arguments their order would be open and a seed could mean
        // different runs.
        Action action{kind, draw(), draw(), draw(), draw(), {}};
        if (kind == Kind::Type)
            action.text = junkText(random);
        actions.push_back(action);
    }
    return actions;
}

// How often the run reached the states worth reaching, so a quiet run is seen to be a real one.
struct Reached {
    // Raised before the comparison, so a picture that differs is counted as well. These counts are
    // printed and not tested against a minimum.
    int pictures = 0;
    // Counts clicks on UseFilter while it was enabled, not every click on it.
    int previews = 0;
    int zoomDialogs = 0;
    // Raised from inside the window's own wait, by checkRangeMessage().
    int rangeMessages = 0;
    int frameSteps = 0;  // steps that refilled the grid from a frame
    // Raised once the chosen file is found on disk, so a cancelled dialog does not count.
    int savedPictures = 0;
};

struct Failure {
    // Has to be a fixed text without values: a replay with fewer actions may break the same rule
    // with other numbers, which belong in detail.
    QString invariant;  // which rule broke, compared when a shorter list is tried
    QString detail;
};

// The plain drawing of the current state: the view, each cell's level and its colour,
// dotted through a surface of Picture1's size and background.
QImage referencePicture(MainWindow& window)
{
    // Size and background are the only things taken from the shown surface; what is drawn comes
    // from the state alone. Cells that are skipped keep the background, so the area around the
    // image is compared too.
    const PictureSurface& shown = *window.controls().Picture1;
    const WindowState& state = window.state();
    PictureSurface expected(nullptr, false);
    expected.setInsideSize(shown.insideSize());
    expected.setBackColor(QColor::fromRgb(shown.backColor()));
    expected.cls();
    // Worked out afresh from the zoom state, so a window that drew with an outdated view shows up
    // as a difference.
    const View view = viewFor(state.zoom);
    expected.setScale(view.viewleft, view.viewtop, view.viewwidth, view.viewheight);
    expected.setDrawWidth(drawWidthFor(state.zoom.zoomfac));
    // A view that cannot be stepped through gets no cells: the expected picture is then the bare
    // background.
    if (!walkable(view))
        return expected.image();
    // Both ends belong to the view. The steps start at its edge, which need not be a whole number,
    // so a position is converted to a cell only when the cell is read.
    for (double ypos = view.viewtop; ypos <= view.viewbottom; ypos += 1)
        for (double xpos = view.viewleft; xpos <= view.viewright; xpos += 1) {
            // Has to come before the conversion below: a zoomed view may reach past the grid, and
            // only positions within 0 and the last row or column give a valid cell.
            if (ypos < 0 || ypos > lastRow || xpos < 0 || xpos > lastColumn)
                continue;
            const double v = state.imgdata.at(toInt32(xpos), toInt32(ypos));
            // Each cell goes through the full rule with the current range and boosts, without a
            // stored table, so a stale one in the window would show as a difference. The level is
            // then used directly as an index into the colour table.
            const int level = valueToLevel(v, state.range.darkval, state.range.brightval, state.range.boosts).level;
            const Colour colour = state.colortab[static_cast<std::size_t>(level)];
            expected.pset(xpos, ypos, qRgb(redOf(colour), greenOf(colour), blueOf(colour)));
        }
    return expected.image();
}

// One run of a list of actions on a fresh window, with the checks after each action.
class Session {
public:
    Session()
    {
        // The files go into this session's own folder before the window is shown. A missing one
        // needs no branch: its path simply leads nowhere.
        for (const ImageFile& file : imageFiles) {
            if (file.form == ImageFile::Plain)
                scratch_.writeFile(QString::fromLatin1(file.name), fileContents(file.name));
            else if (file.form == ImageFile::Folder)
                QDir().mkdir(scratch_.path(QString::fromLatin1(file.name)));
            else if (file.form == ImageFile::Fits && !writeFitsFrame(scratch_.path(QString::fromLatin1(file.name)),
                                                                     fitsContents(file.name)))
                fail(QStringLiteral("start-up"), QStringLiteral("cannot write %1").arg(file.name));
        }
        // Must exist before the first Ctrl+S, since save() names its pictures inside it.
        QDir().mkdir(scratch_.path(QStringLiteral("saved")));
        // A step that refilled the grid drew it again: that picture is checked too.
        QObject::connect(&window().frames(), &FrameHandlers::refilled, [this] { refilled_ = true; });
        // drop() clears this flag and reads it. A load through Loadbutton sets it as well, but
        // load() does not compare a picture.
        QObject::connect(&window().files(), &FileHandlers::loaded, [this] { loaded_ = true; });
        // The file list was filled before the files existed.
        ui().File1->setPath(ui().File1->path());
        // Replaces the window's wait, so a range message costs no real time in a long run and is
        // examined at the moment it is up.
        window().readout().setWaitClock([this](std::chrono::milliseconds wait) { checkRangeMessage(wait); });
        // Keeps the model of Loadbutton in step: after a preview the button is enabled even with
        // an empty Text1, but from the next change of the text it follows the text again.
        QObject::connect(ui().Text1, &QLineEdit::textChanged, [this] { loadEnabledByUnlock_ = false; });
        window().show();
        window().activateWindow();
        // Key presses and the zoom dialog's checks depend on which window is active. A failure
        // here is only recorded; run() reports it before performing anything.
        if (!QTest::qWaitForWindowActive(&window()))
            fail(QStringLiteral("start-up"), QStringLiteral("the main window never became active"));
    }

    // Runs the actions until the first one after which a check fails.
    std::optional<std::pair<std::size_t, Failure>> run(const std::vector<Action>& actions)
    {
        // A crash cannot be shrunk from inside; the trace shows the action it came in.
        static const bool trace = qEnvironmentVariableIsSet("CRESCENT_RANDOM_USE_TRACE");
        // A failure left by the constructor keeps the loop from starting.
        for (std::size_t i = 0; i < actions.size() && !failure_; ++i) {
            if (trace)
                qInfo("%zu: %s", i + 1, qPrintable(describe(actions[i])));
            // An action may fail by itself, as when a picture differs or a dialog does not appear;
            // the general checks are then skipped.
            perform(actions[i]);
            // Lets queued events take effect first; otherwise the checks could see a state the
            // window has not finished reaching.
            QCoreApplication::processEvents();
            if (!failure_)
                checkInvariants();
            if (failure_)
                return std::pair{i, *failure_};
        }
        // Reached with a failure only when the constructor recorded it, since the loop returns its
        // own failures at once. Index 0 then stands for no action performed.
        if (failure_)
            return std::pair{std::size_t(0), *failure_};
        return std::nullopt;
    }

    const Reached& reached() const { return reached_; }

private:
    MainWindow& window() { return scratch_.window(); }
    const Form1Controls& ui() const { return scratch_.ui(); }
    // findChild() gives null when no child has both this name and this type, and the callers use
    // the result unchecked. The name tables above must match the window's objects.
    template <typename T>
    T* control(const char* name)
    {
        return window().findChild<T*>(QString::fromLatin1(name));
    }

    // The first failure stays. Later ones in the same action are often consequences, and the
    // shrinking compares the name recorded here.
    void fail(const QString& invariant, const QString& detail)
    {
        if (!failure_)
            failure_ = Failure{invariant, detail};
    }

    // Disabled controls are clicked and typed into like any others; the checks afterwards show
    // whether the window rightly ignored it.
    void perform(const Action& action)
    {
        switch (action.kind) {
        case Kind::Button:
            clickButton(*control<QPushButton>(pick(buttonNames, action.what)));
            break;
        case Kind::CheckBox:
            QTest::mouseClick(control<QCheckBox>(checkBoxName(action.what)), Qt::LeftButton);
            break;
        case Kind::Option:
            QTest::mouseClick(control<QRadioButton>(schemeOption(action.what)), Qt::LeftButton);
            break;
        case Kind::Scroll:
            scroll(*control<QScrollBar>(pick(scrollBarNames, action.what)), action);
            break;
        case Kind::Type:
            type(*control<QLineEdit>(pick(boxNames, action.what)), action.how % 2 == 1, action.text);
            break;
        case Kind::Pointer:
            pointer(action);
            break;
        case Kind::Zoom:
            zoom(action);
            break;
        case Kind::Load:
            load(action);
            break;
        case Kind::Background:
            // Below the lowest control on the left, where the window shows through.
            QTest::mouseClick(&window(), Qt::LeftButton, {}, QPoint(2, window().height() - 2));
            break;
        case Kind::FrameKey: {
            const QKeyCombination key = pick(frameKeys, action.what);
            // Cleared first because an earlier action may have left it set. A key that does not
            // refill the grid, as when no frame is loaded, must not lead to a picture check.
            refilled_ = false;
            QTest::keyClick(&window(), key.key(), key.keyboardModifiers());
            if (refilled_)
                checkFrameStep(describe(action));
            break;
        }
        case Kind::Wheel:
            // As for the frame keys: a turn that refills nothing is checked by the general rules
            // alone.
            refilled_ = false;
            turnWheel(action);
            if (refilled_)
                checkFrameStep(describe(action));
            break;
        case Kind::Drop:
            drop(action);
            break;
        case Kind::AutoRange:
            QTest::keySequence(&window(), QKeySequence(Qt::CTRL | Qt::Key_R));
            break;
        case Kind::Save:
            save(action);
            break;
        }
        // Every frame here is read at once: nothing is left to come.
        if (window().frames().reading())
            fail(QStringLiteral("frame reading"), QStringLiteral("a small frame is read off the window's thread"));
    }

    void turnWheel(const Action& action)
    {
        const QPointF at = pointOnPicture(action);
        const int angle = pick(wheelAngles, action.what);
        // The same test as in describe(). As x also gives the position, sideways turns happen at
        // horizontal draws divisible by 4.
        const bool sideways = action.x % 4 == 0;
        QWheelEvent event(at, ui().Picture1->mapToGlobal(at), QPoint(), sideways ? QPoint(angle, 0) : QPoint(0, angle),
                          Qt::NoButton, pick(wheelModifiers, action.how), Qt::NoScrollPhase, false);
        // Sent directly and handled before the call returns, so the event can live on the stack
        // and the caller can read refilled_ straight away.
        QApplication::sendEvent(ui().Picture1, &event);
    }

    void drop(const Action& action)
    {
        // The events hold a pointer to this and do not own it. It has to outlive both, which it
        // does because they are handled at once.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(scratch_.path(QString::fromLatin1(pick(imageFiles, action.what).name)))});
        const QPointF at(300, 200);
        // A drop follows an enter event, as in a real drag, so the window has its chance to accept
        // the file by then.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // A folder, a missing file or a drop refused during a preview may load nothing; the
        // picture is compared only if the signal sets this again.
        loaded_ = false;
        QApplication::sendEvent(&window(), &dropped);
        if (loaded_)  // and displayed, as a dropped file is
            checkPicture(describe(action));
    }

    void save(const Action& action)
    {
        // The dialog is answered as soon as it is up, with a new name each time (an existing
        // one would ask whether to replace it).
        const QString answer =
            action.how % 3 == 0 ? QString() : scratch_.path(QStringLiteral("saved/picture%1.png").arg(++saves_));
        // Set up before the key press because the dialog runs its own event loop: keySequence()
        // would not return until something closed it. The zero timer fires inside that loop.
        QTimer::singleShot(0, &window(), [answer] {
            // Null if the key press opened no file dialog; then there is nothing to answer.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(answer);
            // QFileDialog declares accept() protected, while QDialog has it public. The call
            // through the base is virtual and still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::keySequence(&window(), QKeySequence(Qt::CTRL | Qt::Key_S));
        // Runs the timer now if no dialog took it, so that it cannot fire during a later action
        // and answer the wrong dialog.
        QCoreApplication::processEvents();
        if (!answer.isEmpty() && QFile::exists(answer))
            ++reached_.savedPictures;
    }

    void clickButton(QPushButton& button)
    {
        // Read before the click, because the click itself can change it: UseFilter is expected to
        // be disabled once its preview is open.
        const bool enabled = button.isEnabled();
        QTest::mouseClick(&button, Qt::LeftButton);
        // A click on a disabled button must leave the model alone, or previewOpen_ would drift
        // from the window and checkLock() would report a false failure.
        if (!enabled)
            return;
        if (&button == ui().UseFilter) {
            previewOpen_ = true;
            ++reached_.previews;
        } else if (&button == ui().MakePerm || &button == ui().CancelFilt) {
            // Both ways out of a preview end the lock and leave Loadbutton enabled whatever Text1
            // holds.
            previewOpen_ = false;
            loadEnabledByUnlock_ = true;
        }
        // The two buttons here whose click is expected to leave Picture1 matching the current
        // state. The other clicks get no picture check.
        if (&button == ui().Display || &button == ui().CancelFilt)
            checkPicture(button.objectName());
    }

    void scroll(QScrollBar& bar, const Action& action)
    {
        switch (action.how % std::size(scrollWays)) {
        case 0:
            QTest::mouseClick(&bar, Qt::LeftButton, {}, scrollBarPart(bar, QStyle::SC_ScrollBarSubLine).center());
            break;
        case 1:
            QTest::mouseClick(&bar, Qt::LeftButton, {}, scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
            break;
        case 2: {
            // The groove includes the place of the handle, so a click may also land on the handle.
            // The lower bound of 1 on width and height keeps the remainder from dividing by zero.
            const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
            const QPoint at(groove.left() + int(action.x % quint32(std::max(groove.width(), 1))),
                            groove.top() + int(action.y % quint32(std::max(groove.height(), 1))));
            QTest::mouseClick(&bar, Qt::LeftButton, {}, at);
            break;
        }
        case 3:
            QTest::keyClick(&bar, pick(scrollKeys, action.x));
            break;
        default:
            // A drag ends with the bar at the value the handle was let go at.
            if (bar.isEnabled()) {
                // Counts both ends: on a bar from 0 to 99 the span is 100, and x = 250 drops the
                // handle at 50.
                const int span = bar.maximum() - bar.minimum() + 1;
                // With the slider down, Qt treats the new position as a move by hand and sends
                // sliderMoved; letting go ends the drag as a user's release would.
                bar.setSliderDown(true);
                bar.setSliderPosition(bar.minimum() + int(action.x % quint32(span)));
                bar.setSliderDown(false);
            }
            break;
        }
    }

    void type(QLineEdit& box, bool clearFirst, const QString& text)
    {
        if (clearFirst) {
            // Goes through the keyboard rather than clear(), so the box handles it as a user's
            // editing.
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&box, Qt::Key_Backspace);
        }
        // Characters beyond ASCII come as the text of a key without a key code, as an input method sends them.
        for (const QChar character : text) {
            if (character.unicode() < 0x80)
                QTest::keyClick(&box, char(character.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }

    QPoint pointOnPicture(const Action& action)
    {
        // The remainders keep the point inside, 0 to width - 1 and 0 to height - 1: on a picture
        // 640 wide, x = 1300 gives 20. The size must not be zero.
        const QSize size = ui().Picture1->size();
        return {int(action.x % quint32(size.width())), int(action.y % quint32(size.height()))};
    }

    void pointer(const Action& action)
    {
        const QPoint at = pointOnPicture(action);
        // Remainder 0 moves only, 1 clicks without a move before it, and 2 does both, so the
        // window also meets a click at a place it saw no pointer reach.
        if (action.how % 3 != 1)
            QTest::mouseMove(ui().Picture1, at);
        if (action.how % 3 != 0)
            QTest::mouseClick(ui().Picture1, Qt::LeftButton, {}, at);
    }

    void zoom(const Action& action)
    {
        ZoomDialog& dialog = window().zoomDialog();
        // Kept for the Cancel Zoom case, where the magnification has to come back unchanged.
        const float before = window().state().zoom.zoomfac;
        QTest::mouseClick(ui().Picture1, action.how % 2 ? Qt::RightButton : Qt::MiddleButton, {}, pointOnPicture(action));
        if (!dialog.isVisible())
            return;  // the image is locked by a filter preview
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }))
            return fail(QStringLiteral("zoom dialog"), QStringLiteral("the dialog never became active"));
        ++reached_.zoomDialogs;
        // A generator of its own, seeded from the action, so the same moves are made however many
        // other actions have been dropped from the list.
        std::mt19937 moves(action.x);
        for (quint32 i = 0; i < action.what % 4; ++i) {
            switch (moves() % 3) {
            case 0:
                dialog.Zoomlevel->triggerAction(moves() % 2 ? QAbstractSlider::SliderSingleStepAdd
                                                            : QAbstractSlider::SliderPageStepSub);
                break;
            case 1:
                QTest::keyClick(dialog.Zoomlevel, pick(scrollKeys, moves()));
                break;
            default:
                // Zoomlevel counts in tenths: 10 to 100 stands for a magnification of 1.0 to 10.0.
                dialog.Zoomlevel->setValue(10 + int(moves() % 91));
                break;
            }
        }
        const bool accept = action.how / 2 % 2 == 1;
        // Read before the button closes the dialog. A bar at 35 means 3.5.
        const float chosen = float(dialog.Zoomlevel->value()) / 10;
        QTest::mouseClick(accept ? dialog.Zoombutton : dialog.Zoomcancel, Qt::LeftButton);
        // The following actions send keys to the main window, so the run must not go on while the
        // dialog is still active.
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }))
            return fail(QStringLiteral("zoom dialog"), QStringLiteral("the main window never became active again"));
        const float expected = accept ? chosen : before;
        // An exact comparison of floats: the window must hold the very value of the bar divided by
        // 10, or the untouched old one.
        if (window().state().zoom.zoomfac != expected)
            fail(QStringLiteral("magnification"), QStringLiteral("zoomfac %1 after the dialog, expected %2")
                                                      .arg(window().state().zoom.zoomfac)
                                                      .arg(expected));
    }

    void load(const Action& action)
    {
        const ImageFile& file = pick(imageFiles, action.what);
        const QString name = QString::fromLatin1(file.name);
        const QList<QListWidgetItem*> listed = ui().File1->findItems(name, Qt::MatchExactly);
        // A file that File1 does not list, such as missing.dat or camera.fits, can only be reached
        // by its path, whatever the draw says.
        if (action.how % 2 == 1 || listed.isEmpty()) {
            type(*ui().Text1, true, scratch_.path(name));
        } else {
            // The item's rectangle is clicked in the viewport, so the item must be scrolled into
            // sight first.
            ui().File1->scrollToItem(listed.first());
            QTest::mouseClick(ui().File1->viewport(), Qt::LeftButton, {},
                              ui().File1->visualItemRect(listed.first()).center());
        }
        // During a preview the button is locked and this click loads nothing; checkLock() holds
        // the window to that.
        QTest::mouseClick(ui().Loadbutton, Qt::LeftButton);
    }

    // Runs in place of the real wait: the message is up, with the current range ends.
    void checkRangeMessage(std::chrono::milliseconds wait)
    {
        ++reached_.rangeMessages;
        // The wait is not performed, so its length is tested as a number.
        if (wait != std::chrono::milliseconds(4000))
            fail(QStringLiteral("range message"), QStringLiteral("waits %1 ms").arg(wait.count()));
        const DisplayRange& range = window().state().range;
        // A FITS frame mapped onto the grid speaks its own units.
        const ValueUnits& units = window().state().units;
        // Plain images show a whole number; a frame with its own units shows the text those units
        // give.
        const auto end = [&units](double value) {
            return units.identity() ? QString::number(intFloor(value)) : QString::fromStdString(units.gridText(value));
        };
        const QStringList lines = {
            QStringLiteral("All pixels with value %1 or more are as bright as can be.").arg(end(range.brightval)),
            QStringLiteral("All pixels with value %1 or less are as dark as can be.").arg(end(range.darkval))};
        // The message takes the place of the value box, so both are tested: Picture4 really on
        // screen, and VALUEbox hidden in its own right.
        if (!ui().Picture4->isVisible() || !ui().VALUEbox->isHidden() || !showsLines(*ui().Picture4, lines))
            fail(QStringLiteral("range message"), QStringLiteral("not shown as \"%1\"").arg(lines.join(u'/')));
    }

    void checkFrameStep(const QString& after)
    {
        ++reached_.frameSteps;
        checkPicture(after);
    }

    void checkPicture(const QString& after)
    {
        ++reached_.pictures;
        // QImage compares size and pixels, so a single differing dot is a failure.
        if (ui().Picture1->image() != referencePicture(window()))
            fail(QStringLiteral("picture"), QStringLiteral("Picture1 after %1 differs from the plain drawing").arg(after));
    }

    void checkInvariants()
    {
        // The order decides which rule is named when several break at once, as fail() keeps the
        // first, and with it what the shrinking looks for.
        checkRange();
        checkLock();
        checkClickSet();
        checkZlevel();
    }

    void checkRange()
    {
        const DisplayRange& range = window().state().range;
        // Written as "not at least 1" so that a range end that is not a number fails too; a plain
        // "less than 1" would let it pass.
        if (ui().Darkest->value() >= ui().Brightest->value() || !(range.brightval - range.darkval >= 1))
            fail(QStringLiteral("range order"), QStringLiteral("Darkest %1, Brightest %2, darkval %3, brightval %4")
                                                    .arg(ui().Darkest->value())
                                                    .arg(ui().Brightest->value())
                                                    .arg(range.darkval, 0, 'g', 17)
                                                    .arg(range.brightval, 0, 'g', 17));
    }

    void checkLock()
    {
        const Form1Controls& c = ui();
        // Asks whether the widget is enabled within the window, leaving out the window's own
        // state, so a window disabled as a whole does not make each control look locked.
        const auto enabled = [&](QWidget* widget) { return widget->isEnabledTo(&window()); };
        int ticked = 0;
        for (QCheckBox* box : filterBoxesOf(window()))
            ticked += box->isChecked();
        QStringList wrong;
        // Collects the controls that disagree, each with the state it is actually in, so one
        // report shows the whole lock instead of the first mismatch.
        const auto expect = [&](QWidget* widget, bool shouldBeEnabled) {
            if (enabled(widget) != shouldBeEnabled)
                wrong << QStringLiteral("%1 %2").arg(widget->objectName(), shouldBeEnabled ? "disabled" : "enabled");
        };
        expect(c.MakePerm, previewOpen_);
        expect(c.CancelFilt, previewOpen_);
        // A preview can be started with exactly one filter ticked: none or two keep UseFilter
        // disabled.
        expect(c.UseFilter, !previewOpen_ && ticked == 1);
        expect(c.Loadbutton, !previewOpen_ && (!c.Text1->text().isEmpty() || loadEnabledByUnlock_));
        // UseFilter and Loadbutton are in this list as well, but have further conditions and were
        // judged above.
        for (QWidget* widget : previewLockedControls(window()))
            if (widget != c.UseFilter && widget != c.Loadbutton)
                expect(widget, !previewOpen_);
        // A preview belongs to one filter, so its tick must remain while the preview is open.
        if (ticked > 1 || (previewOpen_ && ticked != 1))
            wrong << QStringLiteral("%1 filter boxes ticked").arg(ticked);
        if (!wrong.isEmpty())
            fail(QStringLiteral("filter lock"), QStringLiteral("preview %1 open: %2")
                                                    .arg(previewOpen_ ? "is" : "not", wrong.join(QStringLiteral(", "))));
    }

    void checkClickSet()
    {
        const bool bright = ui().ClickMax->isChecked(), dark = ui().ClickMin->isChecked();
        const ClickMode mode = window().readout().clickmode();
        // The boxes exclude each other; when both are ticked the test below fails whatever the
        // mode is.
        const ClickMode expected = bright ? ClickMode::Bright : dark ? ClickMode::Dark : ClickMode::None;
        if ((bright && dark) || mode != expected)
            fail(QStringLiteral("click-set"), QStringLiteral("ClickMax %1, ClickMin %2, mode %3")
                                                  .arg(bright)
                                                  .arg(dark)
                                                  .arg(int(mode)));
    }

    void checkZlevel()
    {
        const QByteArray bytes = fileBytes(scratch_.path(QString::fromLatin1(zlevelFileName)));
        const std::optional<float> value = readZlevel(scratch_.path(QString::fromLatin1(zlevelFileName)).toStdString());
        // The value is brought to tenths and written out again, and the file must hold exactly
        // those bytes. 3.5 gives 35 and then 3.5 again, whereas 3.47 comes back as a different
        // number and fails.
        const bool wellFormed = value && isMagnification(*value)
            && bytes == QByteArray::fromStdString(numberLine(float(toInt32(*value * 10)) / 10));
        const float zoomfac = window().state().zoom.zoomfac;
        // The bytes are percent-encoded in the message so that line ends and stray control
        // characters can be seen; spaces and dots stay readable.
        if (!wellFormed || !isMagnification(zoomfac))
            fail(QStringLiteral("zlevel.ccd"), QStringLiteral("holds \"%1\", zoomfac %2")
                                                   .arg(QString::fromLatin1(bytes.toPercentEncoding(" .")))
                                                   .arg(zoomfac));
    }

    // Declared first, so it is built before the other members and destroyed after them.
    ScratchWindow scratch_;
    // Set by the refilled signal; perform() clears it before a frame key or a wheel turn.
    bool refilled_ = false;
    // Counts the saves of this session to give each picture a new name.
    int saves_ = 0;
    bool loaded_ = false;
    // The test's own idea of the lock, changed by the clicks in clickButton() and never read from
    // the window; checkLock() compares the two.
    bool previewOpen_ = false;
    bool loadEnabledByUnlock_ = false;  // leaving a preview enables Loadbutton until Text1 changes
    std::optional<Failure> failure_;
    Reached reached_;
};

// Falls back when the variable is unset or does not hold a whole number that fits an int.
int numberFromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

}  // namespace

// Thousands of clicks repeat two harmless notes of the offscreen platform; keep the log readable.
QtMessageHandler testlibHandler = nullptr;
void dropRepeatedNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(u"not accepted by receiving widget") || message.contains(u"does not support raise()"))
        return;
    // Needs testlibHandler to be set, which initTestCase() does when it installs this function.
    testlibHandler(type, context, message);
}

// The test library runs the slots in this order, so the shrinking is proved before the random run
// depends on it.
class tst_RandomUse : public QObject {
    Q_OBJECT
private slots:
    // After the test library has put in its own handler, which this one passes the rest to.
    void initTestCase() { testlibHandler = qInstallMessageHandler(dropRepeatedNotes); }
    void shrinkingKeepsOnlyWhatFails();
    void invariantsHoldThroughRandomUse();
};

void tst_RandomUse::shrinkingKeepsOnlyWhatFails()
{
    std::vector<int> actions(200);
    std::iota(actions.begin(), actions.end(), 0);
    // Fails only while both 37 and 150 are in, 150 after 37.
    const std::function<bool(const std::vector<int>&)> fails = [](const std::vector<int>& list) {
        const auto first = std::find(list.begin(), list.end(), 37);
        return first != list.end() && std::find(first, list.end(), 150) != list.end();
    };
    // Without a time limit the result must be exactly the two numbers the rule needs, in their
    // order.
    QCOMPARE(shrinkFailing(actions, fails, QDeadlineTimer(QDeadlineTimer::Forever)), (std::vector<int>{37, 150}));
    // With the time already used up the full list comes back: still a failing one, just not
    // shorter.
    QVERIFY(shrinkFailing(actions, fails, QDeadlineTimer(0)).size() == actions.size());
}

void tst_RandomUse::invariantsHoldThroughRandomUse()
{
    const quint32 seed = quint32(numberFromEnvironment("CRESCENT_RANDOM_USE_SEED", 20240611));
    const int count = numberFromEnvironment("CRESCENT_RANDOM_USE_ACTIONS", 2000);
    qInfo("random use: seed %u, %d actions", seed, count);
    const std::vector<Action> actions = randomActions(seed, count);

    Session session;
    const auto failed = session.run(actions);
    // Refers into the session, which lives to the end of this function. The replays below count in
    // sessions of their own.
    const Reached& reached = session.reached();
    qInfo("checked %d display passes, %d filter previews, %d zoom dialogs, %d range messages, %d frame steps, "
          "%d saved pictures",
          reached.pictures, reached.previews, reached.zoomDialogs, reached.rangeMessages, reached.frameSteps,
          reached.savedPictures);
    if (!failed)
        return;
    const auto& [index, failure] = *failed;
    // Said at once: the replays that shrink the list run the program again.
    const QString failedAction = index < actions.size() ? describe(actions[index]) : QStringLiteral("start-up");
    qWarning("seed %u, action %zu (%s): %s: %s", seed, index + 1, qPrintable(failedAction),
             qPrintable(failure.invariant), qPrintable(failure.detail));
    // The actions after the failing one never ran, so they are cut off first. The minimum covers a
    // start-up failure with an empty list, where index + 1 would point past the end.
    std::vector<Action> failing(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(std::min(index + 1, actions.size())));
    const std::function<bool(const std::vector<Action>&)> stillFails = [&](const std::vector<Action>& list) {
        // Each trial gets a new window and folder, so nothing left by an earlier trial can cause
        // or hide the failure.
        const auto again = Session().run(list);
        // A shorter list that breaks another rule does not count; otherwise the shrinking could
        // drift to a different failure than the one reported.
        return again && again->second.invariant == failure.invariant;
    };
    // Stops after a minute, so the list is the shortest found by then and may still hold actions
    // that do not matter.
    const std::vector<Action> shortest = shrinkFailing(failing, stillFails, QDeadlineTimer(60'000));
    QStringList steps;
    for (const Action& action : shortest)
        steps << QStringLiteral("  %1").arg(describe(action));
    QFAIL(qPrintable(QStringLiteral("seed %1, action %2 of %3: %4: %5\nshortest failing list (%6 actions):\n%7")
                         .arg(seed)
                         .arg(index + 1)
                         .arg(count)
                         .arg(failure.invariant, failure.detail)
                         .arg(shortest.size())
                         .arg(steps.join(u'\n'))));
}

int main(int argc, char** argv)
{
    // Built before the application and destroyed after it, so it covers the whole life of the
    // windows.
    const NoPrinter noPrinter;
    QApplication app(argc, argv);
    tst_RandomUse test;
    // Returns the number of failed tests, so the program exits with 0 when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_randomuse.moc"
