// Every control lies inside its window, and a control on a panel (a filled shape drawn behind
// the controls on it) lies wholly inside that panel; controls do not lie on each other beyond
// the one-pixel edges the design draws. A control added where there is no room fails here by
// name, instead of overrunning a neighbour on screen.
#include "windowfixture.h"

#include "app/mainwindow.h"
#include "ui/layout.h"
#include "zoom/zoomdialog.h"

#include <QRect>
#include <QTest>

#include <algorithm>
#include <span>
#include <string_view>

using layout::Control;
using layout::Kind;

namespace {

bool isPanel(const Control& c) { return c.kind == Kind::Shape || c.kind == Kind::RoundShape; }

QRect twips(const Control& c) { return {c.left, c.top, c.width, c.height}; }

// Where the window draws the control, in pixels.
QRect pixels(const Control& c)
{
    return {layout::toPixels(c.left), layout::toPixels(c.top), layout::toPixels(c.width), layout::toPixels(c.height)};
}

QString describe(const QRect& r) { return QStringLiteral("%1..%2 across, %3..%4 down").arg(r.left()).arg(r.left() + r.width()).arg(r.top()).arg(r.top() + r.height()); }

// The overlaps of the design itself: text boxes taller than the rows beside them.
constexpr std::pair<std::string_view, std::string_view> designedOverlaps[] = {
    {"numlevels", "Falserandom"}, {"Xbox", "labPIXVAL"}, {"Xbox", "VALUEbox"}, {"Ybox", "VALUEbox"}};

bool designed(const Control& a, const Control& b)
{
    return std::ranges::any_of(designedOverlaps, [&](const auto& pair) {
        return (pair.first == a.name && pair.second == b.name) || (pair.first == b.name && pair.second == a.name);
    });
}

void addWindowRows()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Form1") << "Form1";
    QTest::newRow("CCDZoom") << "CCDZoom";
}

std::span<const Control> tableOf(const QString& window)
{
    return window == u"Form1" ? layout::form1::controls() : layout::ccdzoom::controls();
}

}  // namespace

class tst_LayoutPanels : public QObject {
    Q_OBJECT
private slots:
    void panelsDoNotOverlap_data() { addWindowRows(); }
    void panelsDoNotOverlap()
    {
        QFETCH(QString, window);
        const std::span<const Control> table = tableOf(window);
        for (const Control& panel : table)
            for (const Control& other : table)
                if (&panel < &other && isPanel(panel) && isPanel(other) && twips(panel).intersects(twips(other)))
                    QFAIL(qPrintable(QStringLiteral("panels %1 and %2 overlap").arg(panel.name, other.name)));
    }

    void controlsLieInsideTheirPanel_data() { addWindowRows(); }
    void controlsLieInsideTheirPanel()
    {
        QFETCH(QString, window);
        const std::span<const Control> table = tableOf(window);
        for (const Control& control : table)
            for (const Control& panel : table)
                if (!isPanel(control) && isPanel(panel) && twips(control).intersects(twips(panel)) &&
                    !twips(panel).contains(twips(control)))
                    QFAIL(qPrintable(QStringLiteral("%1 (%2) overruns panel %3 (%4), twips; make room on the panel first")
                                         .arg(control.name, describe(twips(control)), panel.name, describe(twips(panel)))));
    }

    // Neighbours may share a pixel where the design's twips round onto one; a control laid
    // out hidden (a message that covers others when shown) is left out.
    void controlsDoNotLieOnEachOther_data() { addWindowRows(); }
    void controlsDoNotLieOnEachOther()
    {
        QFETCH(QString, window);
        const std::span<const Control> table = tableOf(window);
        const auto shown = [](const Control& c) { return !isPanel(c) && c.settings.visible; };
        for (const Control& a : table)
            for (const Control& b : table) {
                if (&a >= &b || !shown(a) || !shown(b) || designed(a, b))
                    continue;
                const QRect common = pixels(a).intersected(pixels(b));
                if (common.width() > 1 && common.height() > 1)
                    QFAIL(qPrintable(QStringLiteral("%1 and %2 lie on each other over %3 by %4 pixels")
                                         .arg(a.name, b.name).arg(common.width()).arg(common.height())));
            }
    }

    // On the built windows, at their start-up size.
    void controlsLieInsideTheWindow_data() { addWindowRows(); }
    void controlsLieInsideTheWindow()
    {
        QFETCH(QString, window);
        WindowFixture f;
        const QWidget& form = window == u"Form1" ? static_cast<const QWidget&>(f.window()) : f.window().zoomDialog();
        for (const Control& control : tableOf(window)) {
            const QWidget* widget = form.findChild<QWidget*>(QString::fromUtf8(control.name));
            QVERIFY2(widget, control.name);
            if (!form.rect().contains(widget->geometry()))
                QFAIL(qPrintable(QStringLiteral("%1 at %2 lies outside the %3 by %4 window, pixels")
                                     .arg(control.name, describe(widget->geometry()))
                                     .arg(form.width())
                                     .arg(form.height())));
        }
    }
};

QTEST_MAIN(tst_LayoutPanels)
#include "tst_layoutpanels.moc"
