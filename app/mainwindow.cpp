/*
 * Builds the main window and joins the handler objects that do its work. The handlers are given
 * their controls and references into one shared state_, and signals tell them when something there
 * has changed. The constructor's order matters: a handler is made before those that take it by
 * reference, then come the connections, then the keys and tooltips. The remaining methods keep the
 * caption, the status line, the header window and the picture saver in step with the file and
 * frame shown, and hold the window disabled while the zoom dialog is open.
 */
#include "app/mainwindow.h"

#include "app/keycommands.h"
#include "display/displayhandlers.h"
#include "display/schemehandlers.h"
#include "filters/filterhandlers.h"
#include "framewindow/framewindowhandlers.h"
#include "fits/framehandlers.h"
#include "fits/headerwindow.h"
#include "save/picturesavehandlers.h"
#include "print/printhandlers.h"
#include "print/printpage.h"
#include "range/rangehandlers.h"
#include "pointer/readouthandlers.h"
#include "ui/filelists.h"
#include "ui/filenames.h"
#include "ui/icon.h"
#include "ui/layout.h"
#include "ui/picturesurface.h"
#include "zoom/zoomdialog.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

using namespace crescent;

namespace {

const QString caption = QStringLiteral("Crescent CCD Viewer");

// Outer size 9645 x 6615 twips less the frame; tall enough for the lowest panels (6855 twips).
constexpr QSize clientSize(635, 465);
// At 15 twips a pixel this is 7 across and 35 down.
constexpr QPoint screenPosition(105 / 15, 525 / 15);

// Runs from the constructor's initialiser list, when just the QWidget base is complete, so it
// takes a QWidget and must not touch the window's members. The controls are looked up last, once
// layout::build has created them.
Form1Controls buildLayout(QWidget& form)
{
    form.setObjectName(QStringLiteral("Form1"));
    form.setWindowTitle(caption);
    form.setWindowIcon(crescentIcon());
    form.setFont(layout::fontFor(layout::Font::Default));
    QPalette colours = form.palette();
    colours.setColor(QPalette::Window, QColor(224, 224, 224));
    // Black while enabled; a disabled control keeps the platform's greyed text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::WindowText, QColor(0, 0, 0));
    form.setPalette(colours);
    form.setAutoFillBackground(true);
    form.setCursor(Qt::CrossCursor);
    form.resize(clientSize);
    form.move(screenPosition);
    layout::build(layout::form1::controls(), &form);
    return findForm1Controls(form);
}

}  // namespace

// The initialisers lean on each other: status_ needs ui, magnification_ needs state_ and status_,
// and ccdZoom_ needs magnification_. C++ runs them in the order the class declares the members,
// not in the order written here, so the declarations must keep to this order.
MainWindow::MainWindow()
    : ui(buildLayout(*this))
    , status_(*ui.LStext)
    , magnification_(state_.zoom.zoomfac, status_)
    , ccdPrint_(std::make_unique<PrintPage>())
    , ccdZoom_(std::make_unique<ZoomDialog>(magnification_))
{
    // The option rows below the contour count overlap its box; keep the count readable.
    ui.numlevels->raise();
    ui.Picture1->setSharpCells();
    loadedCaption_ = caption;
    setTabOrderFromLayout();
    ui.Dir1->setFocus();

    // The lists start on the process's current directory.
    ui.Dir1->setPath(QDir::currentPath());
    ui.File1->setPattern(FileList::imagePattern);
    ui.File1->setPath(ui.Dir1->path());

    // Made first because range_ takes *schemes_. In the same way display_ must precede filters_,
    // range_ readout_, and frames_ both files_ and frameWindow_; in another order an empty pointer
    // would be dereferenced.
    schemes_ = std::make_unique<SchemeHandlers>(
        SchemeControls{schemeOptionsOf(*this), ui.numlevels, ui.Colorbar},
        state_.colortab, state_.range);
    range_ = std::make_unique<RangeHandlers>(
        RangeControls{ui.Darkest, ui.Brightest, ui.Dboost, ui.Mboost, ui.Bboost, ui.Boostreset, ui.Picture3,
                      ui.Display},
        state_.range, *schemes_, state_.imgdata, state_.extent, state_.units);
    // The print page's surface is handed over beside the screen's picture, so ccdPrint_ has to
    // exist by now.
    display_ = std::make_unique<DisplayHandlers>(
        DisplayControls{ui.Display, ui.Picture1, ui.LSTopbar, ui.LSBotbar, &ccdPrint_->surface()}, status_,
        state_.imgdata, state_.filtdata, state_.colortab, state_.range, state_.zoom, state_.frac);
    filters_ = std::make_unique<FilterHandlers>(
        FilterControls{filterBoxesOf(*this), ui.UseFilter, ui.MakePerm, ui.CancelFilt, &previewLock_}, status_,
        state_.imgdata, state_.filtdata, *display_);
    // The window itself serves as FrameValues and passes the question on to frames_, which is made
    // only afterwards. No value may be asked for until then.
    readout_ = std::make_unique<ReadoutHandlers>(
        ReadoutControls{ui.Picture1, ui.labX, ui.Xbox, ui.labY, ui.Ybox, ui.labPIXVAL, ui.VALUEbox, ui.ClickMax,
                        ui.ClickMin, ui.Picture4, ui.Picture3, ui.Darkest, ui.Brightest},
        state_.imgdata, state_.units, static_cast<const FrameValues&>(*this), state_.range, state_.zoom, state_.frac,
        *range_);
    frames_ = std::make_unique<FrameHandlers>(*ui.Picture1, status_, state_.imgdata, state_.extent, state_.units);
    files_ = std::make_unique<FileHandlers>(
        FileControls{ui.Drive1, ui.Dir1, ui.File1, ui.Text1, ui.Loadbutton, ui.LSTopbar, ui.LSBotbar}, status_,
        state_.imgdata, state_.extent, static_cast<LoadResets&>(*this), *frames_);
    print_ = std::make_unique<PrintHandlers>(ui.PrintButton, *ccdPrint_, status_);
    frameWindow_ = std::make_unique<FrameWindowHandlers>(*this, *frames_, state_.colortab, state_.range, state_.units,
                                                         state_.imgdata);

    // Qt calls the slots of a signal in the order they were connected. This one comes first here,
    // so loadedName_ is already the new name when the other slots connected below run.
    connect(files_.get(), &FileHandlers::loaded, this, &MainWindow::showLoadedName);
    connect(files_.get(), &FileHandlers::loaded, frameWindow_.get(), &FrameWindowHandlers::onLoaded);
    connect(frames_.get(), &FrameHandlers::refilled, frameWindow_.get(), &FrameWindowHandlers::onRefilled);
    connect(frames_.get(), &FrameHandlers::refilled, readout_.get(), &ReadoutHandlers::onImageRefilled);
    connect(frames_.get(), &FrameHandlers::frameChanged, frameWindow_.get(), &FrameWindowHandlers::onFrameChanged);
    connect(display_.get(), &DisplayHandlers::passFinished, frameWindow_.get(), &FrameWindowHandlers::onPassFinished);
    // Connected after the other two refilled slots, so the frame window and the readout have been
    // told of the new cells before the picture is drawn from them.
    connect(frames_.get(), &FrameHandlers::refilled, display_.get(), &DisplayHandlers::displayPass);
    connect(frames_.get(), &FrameHandlers::pointerTextChanged, this, &MainWindow::showPointerText);
    connect(frames_.get(), &FrameHandlers::factsChanged, this, &MainWindow::showFacts);
    // showShownHeader uses this pointer unchecked, so it is set before the connection that can
    // call it.
    header_ = new HeaderWindow(this);
    connect(frames_.get(), &FrameHandlers::frameChanged, this, &MainWindow::showShownHeader);
    // A FITS frame opens with its values' own range rather than the full 0..65535.
    connect(files_.get(), &FileHandlers::frameOpened, range_.get(), &RangeHandlers::setAutoRange);
    // A frame shown takes the focus to the picture, so its keys work at once, whichever way
    // the file came: the name box's Enter, the file list, the command line or a drop.
    connect(files_.get(), &FileHandlers::frameOpened, ui.Picture1, [this] { ui.Picture1->setFocus(); });
    // Goes the way of a user's press; click() does nothing while the button is disabled.
    connect(files_.get(), &FileHandlers::hduStepped, ui.Display, &QPushButton::click);
    setAcceptDrops(true);
    connect(readout_.get(), &ReadoutHandlers::zoomRequested, this, &MainWindow::openZoomDialog);
    // Both ways out of the dialog lead to the same slot, as the window must be enabled again after
    // either.
    connect(ccdZoom_.get(), &ZoomDialog::accepted, this, &MainWindow::returnFromZoomDialog);
    connect(ccdZoom_.get(), &ZoomDialog::cancelled, this, &MainWindow::returnFromZoomDialog);
    connect(ccdZoom_.get(), &ZoomDialog::activated, this, &MainWindow::noteOtherWindowActive);
    // showFacts uses pictureSave_ unchecked, so this has to be done before any file is loaded or
    // any facts are reported.
    setUpPictureSave();

    for (QWidget* control : ui.lockedByPreview)
        previewLock_.hold(*control);
    buildKeyCommands(*this, previewLock_);
    // Comes after the handlers are made, so that the descriptions and tooltips they set are found
    // and kept.
    describeControls(*this);
    describeControls(*ccdZoom_);

    Form_Load();
}

// Defined here, where the handler classes are complete types, which unique_ptr needs to delete
// them.
MainWindow::~MainWindow() = default;

// Chains each widget to the one before it: a, b, c gives the pairs a-b and b-c. A name without a
// widget, or a label, is skipped without breaking the chain, because `previous` stays where it
// was.
void MainWindow::setTabOrderFromLayout()
{
    QWidget* previous = nullptr;
    for (const char* name : layout::form1::tabOrder()) {
        auto* widget = findChild<QWidget*>(QString::fromUtf8(name));
        if (!widget || qobject_cast<QLabel*>(widget))
            continue;  // labels never take the focus
        // The policy also matters to describeControls, which passes over widgets that take no
        // focus, so this must run before it.
        if (qobject_cast<PictureSurface*>(widget))
            widget->setFocusPolicy(Qt::StrongFocus);  // picture areas are stops of the tab order
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

void MainWindow::setUpPictureSave()
{
    pictureSave_ = std::make_unique<PictureSaveHandlers>(
        PictureSaveControls{ui.Picture1, ui.PrintButton, schemeOptionsOf(*this), ui.numlevels},
        status_, state_.range, state_.units, state_.zoom);
    connect(display_.get(), &DisplayHandlers::passFinished, pictureSave_.get(), &PictureSaveHandlers::notePass);
    // Connected later than showLoadedName, so on a load the saver hears of the frame through
    // noteFrame first and of the name after that.
    connect(files_.get(), &FileHandlers::loaded, pictureSave_.get(), &PictureSaveHandlers::noteLoaded);
}

void MainWindow::showLoadedName(const QString& name)
{
    const QString shown = shownName(name);
    loadedName_ = name;
    // Keeps what follows the last slash. Without a slash lastIndexOf gives -1, and mid(0) keeps
    // the whole name.
    loadedCaption_ = caption + QStringLiteral(" - ") + shown.mid(shown.lastIndexOf(QLatin1Char('/')) + 1);
    showFacts(facts_);  // named after the file now
    showShownHeader();
}

void MainWindow::showPointerText(const QString& text)
{
    pointerText_ = text;
    showCaption();
}

void MainWindow::showFacts(const QString& facts)
{
    // `facts` can be facts_ itself, when showLoadedName calls; a QString assigned to itself is
    // unchanged.
    facts_ = facts;
    showCaption();
    const QString named = loadedName_.isEmpty() ? facts : shownName(loadedName_) + QStringLiteral(": ") + facts;
    // Empty facts are passed on as empty, or the line would show a name followed by a bare colon.
    status_.showFacts(facts.isEmpty() ? QString() : named);
    // Stays empty without a FITS frame, which tells the saver that the facts of an earlier frame
    // no longer hold.
    std::optional<picturesave::FrameFacts> frame;
    if (frames_->hasFrame()) {
        const fits::FrameFacts parts = frames_->frameFacts();
        frame = picturesave::FrameFacts{QString::fromStdString(parts.hdu), QString::fromStdString(parts.plane),
                                        parts.bin, QString::fromStdString(parts.window)};
    }
    pictureSave_->noteFrame(frame);
}

void MainWindow::showCaption()
{
    // Over the picture the pixel under the pointer, off it what is shown of the frame.
    const QString& more = pointerText_.isEmpty() ? facts_ : pointerText_;
    // Up to three parts, as in "Crescent CCD Viewer - m31.fits - " and then the facts or the
    // pointer's text.
    setWindowTitle(more.isEmpty() ? loadedCaption_ : loadedCaption_ + QStringLiteral(" - ") + more);
}

void MainWindow::showShownHeader()
{
    if (frames_->hasFrame())
        header_->showHeader(loadedName_, frames_->frame().headerCards());
    else
        header_->showHeader(loadedName_, {});
}

void MainWindow::openHeaderWindow()
{
    showShownHeader();
    header_->open();
}

std::optional<double> MainWindow::frameValueAt(int x, int y) const { return frames_->valueAt(x, y); }

// FileHandlers holds this window as its LoadResets and reaches these settings of the other
// handlers through it. The magnification is written straight into the shared state, not by way of
// the zoom dialog.
void MainWindow::resetForLoad()
{
    ui.Darkest->setValue(0);
    ui.Brightest->setValue(1000);
    schemes_->chooseSchemeOnLoad();
    range_->onBoostresetClick();
    state_.zoom.zoomfac = 1;  // zlevel.ccd keeps what it holds until the dialog is used again
}

void MainWindow::openZoomDialog()
{
    ccdZoom_->open(*this);
    // Disabling the window keeps its controls from being used beside the open dialog. Each way of
    // closing the dialog must therefore end in returnFromZoomDialog, or the window stays disabled.
    setEnabled(false);
    magnification_.write(state_.zoom.zoomfac);
}

void MainWindow::returnFromZoomDialog()
{
    // Has to come first, since a disabled widget cannot take the focus set below.
    setEnabled(true);
    // Nothing else re-activates the main window where no window manager runs.
    activateWindow();
    // Disabling the window took the focus away; the dialog was opened from the picture.
    ui.Picture1->setFocus();
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && otherWindowWasActive_) {
        // The flag limits Form_Activate to a return from another window. It is cleared before the
        // call, so an activation that arises inside Form_Activate does not start it again.
        otherWindowWasActive_ = false;
        Form_Activate();
    }
    // QWidget::event hands paint, key and mouse events to their own methods, so every event must
    // be passed on, this one included.
    return QWidget::event(event);
}

// A press that a child ignores travels up to its parent and arrives here as well, so arriving does
// not prove that the background was hit; childAt decides.
void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // Only the background itself: shapes let clicks through, every control keeps its own.
    if (!childAt(event->position().toPoint()))
        status_.clear();
    QWidget::mousePressEvent(event);
}
