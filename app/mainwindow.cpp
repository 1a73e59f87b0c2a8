#include "app/mainwindow.h"

#include "display/levelcache.h"
#include "display/plotpix.h"
#include "print/printpage.h"
#include "ui/filelists.h"
#include "ui/icon.h"
#include "ui/layout.h"
#include "ui/picturesurface.h"
#include "zoom/zoomdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Outer size 9645 x 6615 twips less the frame; tall enough for the lowest panels (6855 twips).
constexpr QSize clientSize(635, 465);
constexpr QPoint screenPosition(105 / 15, 525 / 15);

}  // namespace

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Crescent CCD Viewer"));
    setWindowIcon(crescentIcon());
    setFont(layout::fontFor(layout::Font::Default));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(224, 224, 224));
    colours.setColor(QPalette::WindowText, QColor(0, 0, 0));
    setPalette(colours);
    setAutoFillBackground(true);
    setCursor(Qt::CrossCursor);
    resize(clientSize);
    move(screenPosition);

    layout::build(layout::form1::controls(), this);
    findControls();
    // The option rows below the contour count overlap its box; keep the count readable.
    ui.numlevels->raise();
    const auto order = layout::form1::tabOrder();
    QWidget* previous = nullptr;
    for (const char* name : order) {
        auto* widget = findChild<QWidget*>(QString::fromUtf8(name));
        if (!widget || qobject_cast<QLabel*>(widget))
            continue;  // labels never take the focus
        if (qobject_cast<PictureSurface*>(widget))
            widget->setFocusPolicy(Qt::StrongFocus);  // picture areas are stops of the tab order
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    ui.Dir1->setFocus();

    // The lists start on the process's current directory.
    ui.Dir1->setPath(QDir::currentPath());
    ui.File1->setPattern(QStringLiteral("*.dat"));
    ui.File1->setPath(ui.Dir1->path());

    ccdZoom_ = std::make_unique<ZoomDialog>(*this);
    ccdPrint_ = std::make_unique<PrintPage>();

    connectFileHandlers();
    connectDisplayHandlers();
    connectSchemeHandlers();
    connectFilterHandlers();
    connectRangeHandlers();
    connectReadoutHandlers();
    connectPrintHandlers();

    Form_Load();
}

MainWindow::~MainWindow() = default;

void MainWindow::findControls()
{
    auto find = [this]<typename T>(T*& handle, const char* name) {
        handle = findChild<T*>(QString::fromUtf8(name));
        Q_ASSERT_X(handle, "MainWindow", name);
    };
#define CRESCENT_FIND(name) find(ui.name, #name)
    CRESCENT_FIND(Drive1); CRESCENT_FIND(Dir1); CRESCENT_FIND(File1); CRESCENT_FIND(Label1);
    CRESCENT_FIND(Text1); CRESCENT_FIND(Loadbutton); CRESCENT_FIND(LSTopbar); CRESCENT_FIND(LSBotbar);
    CRESCENT_FIND(LStext); CRESCENT_FIND(Display); CRESCENT_FIND(PrintButton); CRESCENT_FIND(Average);
    CRESCENT_FIND(Blur); CRESCENT_FIND(Crispen); CRESCENT_FIND(Sharpen); CRESCENT_FIND(UseFilter);
    CRESCENT_FIND(MakePerm); CRESCENT_FIND(CancelFilt); CRESCENT_FIND(Whiteonblack); CRESCENT_FIND(BlackonWhite);
    CRESCENT_FIND(Contour); CRESCENT_FIND(numlevels); CRESCENT_FIND(Falserandom); CRESCENT_FIND(Falserainbow);
    CRESCENT_FIND(FalseTricolor); CRESCENT_FIND(Picture1); CRESCENT_FIND(Darkest); CRESCENT_FIND(Colorbar);
    CRESCENT_FIND(Brightest); CRESCENT_FIND(ClickMax); CRESCENT_FIND(ClickMin); CRESCENT_FIND(labX);
    CRESCENT_FIND(Xbox); CRESCENT_FIND(labY); CRESCENT_FIND(Ybox); CRESCENT_FIND(labPIXVAL);
    CRESCENT_FIND(VALUEbox); CRESCENT_FIND(Picture4); CRESCENT_FIND(Picture3); CRESCENT_FIND(Dboost);
    CRESCENT_FIND(Mboost); CRESCENT_FIND(Bboost); CRESCENT_FIND(Boostreset);
#undef CRESCENT_FIND
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && otherWindowWasActive_) {
        otherWindowWasActive_ = false;
        Form_Activate();
    }
    return QWidget::event(event);
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // Only the background itself: shapes let clicks through, every control keeps its own.
    if (!childAt(event->position().toPoint()))
        ui.LStext->cls();
    QWidget::mousePressEvent(event);
}
