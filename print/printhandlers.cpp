#include "print/printhandlers.h"

#include "print/printer.h"
#include "print/printpage.h"
#include "ui/closingstep.h"
#include "ui/picturesurface.h"
#include "ui/statusline.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

namespace crescent {

namespace {

// While it lives, the program's windows keep drawing themselves but take no input: clicks,
// keys, the wheel and drops made meanwhile are dropped, as if the window had been busy.
class InputDropped : public QObject {
public:
    InputDropped() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDropped() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputDropped(const InputDropped&) = delete;
    InputDropped& operator=(const InputDropped&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

PrintHandlers::PrintHandlers(QPushButton* PrintButton, PrintPage& page, StatusLine& status)
    : page_(page), status_(status)
{
    // With this object as the receiver, Qt drops the connection when it is destroyed.
    connect(PrintButton, &QPushButton::clicked, this, &PrintHandlers::onPrintButtonClick);
}

void PrintHandlers::onPrintButtonClick()
{
    // A press from code (a screen reader's action) while a print is out waits for nothing.
    if (printing_)
        return;
    printing_ = true;
    status_.show(QStringLiteral("PRINTING"));
    closingStep();
    PrintOutcome outcome;
    {
        const InputDropped noInput;
        // The page is sent as the last display pass left it; nothing is redrawn here.
        outcome = printOnDefaultPrinter(page_.surface().image(), page_.windowTitle(),
                                        [] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    }
    switch (outcome) {
    case PrintOutcome::Printed:
        status_.show(QStringLiteral("PRINT COMPLETE"));
        break;
    case PrintOutcome::NoPrinter:
        status_.show(QStringLiteral("NO PRINTER"));
        break;
    case PrintOutcome::NotAnswering:
        status_.show(QStringLiteral("NO PRINTER REPLY"));
        break;
    case PrintOutcome::Failed:
        status_.show(QStringLiteral("PRINT FAILED"));
        break;
    }
    closingStep();
    printing_ = false;
}

}  // namespace crescent
