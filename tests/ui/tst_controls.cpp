// How the controls of the window answer the mouse and keys, and what they show of
// themselves: scroll steps, pointers, boxes too narrow for their text, tips, the look of a
// locked control.
#include "layoutrows.h"
#include "scrollbarparts.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "core/numbers.h"
#include "ui/layout.h"
#include "ui/picturesurface.h"
#include "ui/shape.h"
#include "zoom/zoomdialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

namespace {

// The range bars' tips: the pixel value the end stands for, and the key that sets it.
QString darkTip(const char* value)
{
    return QStringLiteral("Darkest at pixel value %1 and below (Ctrl+R sets it to the image's 0.5 % "
                          "value, Ctrl+Shift+R by zscale)").arg(value);
}

QString brightTip(const char* value)
{
    return QStringLiteral("Brightest at pixel value %1 and above (Ctrl+R sets it to the image's 99.5 % "
                          "value, Ctrl+Shift+R by zscale)").arg(value);
}

// Clicks a vertical bar where the style draws the part: an arrow, or the trough above or
// below the handle.
void clickPart(QScrollBar& bar, const QString& part)
{
    const QRect handle = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    const int middle = bar.width() / 2;
    QPoint where;
    if (part == u"top arrow")
        where = scrollBarPart(bar, QStyle::SC_ScrollBarSubLine).center();
    else if (part == u"bottom arrow")
        where = scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center();
    else if (part == u"trough above")
        where = QPoint(middle, (scrollBarPart(bar, QStyle::SC_ScrollBarSubLine).bottom() + handle.top()) / 2);
    else
        where = QPoint(middle, (handle.bottom() + scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).top()) / 2);
    QVERIFY2(bar.rect().contains(where), qPrintable(part));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, where);
}

void act(QScrollBar& bar, const QString& action)
{
    static const QHash<QString, Qt::Key> keys = {
        {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}};
    if (keys.contains(action))
        QTest::keyClick(&bar, keys[action]);
    else
        clickPart(bar, action);
}

// The palette role a control writes its caption, text or arrows in.
QPalette::ColorRole textRoleOf(const QWidget& control)
{
    if (qobject_cast<const QPushButton*>(&control) || qobject_cast<const QComboBox*>(&control))
        return QPalette::ButtonText;
    if (qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QAbstractItemView*>(&control))
        return QPalette::Text;
    return QPalette::WindowText;  // check boxes, option buttons, scroll bars
}

}  // namespace

class tst_Controls : public QObject {
    Q_OBJECT
private slots:
    void boostBarsStepFully_data();
    void boostBarsStepFully();
    void boostStepsAddUp();
    void crossHairOnlyWhereLaidOut();
    void readoutBoxesShowTheLeadingDigits();
    void magnificationBoxTakesNoTyping();
    void rangeBarsTipTheirPixelValues_data();
    void rangeBarsTipTheirPixelValues();
    void rangeTipsFollowTheCollapseGuard();
    void clickSetTipsTheClickedValue();
    void boostBarsTipTheirFactors_data();
    void boostBarsTipTheirFactors();
    void lockedControlsLookDisabled();
};

void tst_Controls::boostBarsStepFully_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("value");
    // Small step 5, large step 20, whatever the value; a step towards an end stops there.
    const struct {
        int start;
        const char* action;
        int value;
    } rows[] = {
        {90, "trough below", 70}, {90, "PageDown", 70}, {97, "bottom arrow", 92}, {97, "Down", 92},
        {-90, "trough above", -70}, {-90, "PageUp", -70}, {-97, "top arrow", -92}, {-97, "Up", -92},
        {97, "top arrow", 100}, {97, "Up", 100}, {90, "trough above", 100}, {90, "PageUp", 100},
        {-97, "bottom arrow", -100}, {-97, "Down", -100}, {-90, "trough below", -100}, {-90, "PageDown", -100},
        {100, "top arrow", 100}, {-100, "PageDown", -100},
        {0, "top arrow", 5}, {0, "bottom arrow", -5}, {0, "trough above", 20}, {0, "trough below", -20},
        {0, "Up", 5}, {0, "Down", -5}, {0, "PageUp", 20}, {0, "PageDown", -20},
        {35, "Down", 30}, {-35, "PageUp", -15},
    };
    for (const auto& row : rows)
        QTest::addRow("%d %s", row.start, row.action) << row.start << QString(row.action) << row.value;
}

void tst_Controls::boostBarsStepFully()
{
    QFETCH(int, start);
    QFETCH(QString, action);
    WindowFixture f;
    f.showAndActivate();
    for (QScrollBar* bar : {f.ui().Dboost, f.ui().Mboost, f.ui().Bboost}) {
        bar->setValue(start);
        act(*bar, action);
        QTEST(bar->value(), "value");
    }
}

void tst_Controls::boostStepsAddUp()
{
    WindowFixture f;
    f.showAndActivate();
    QScrollBar& dboost = *f.ui().Dboost;
    for (int click = 0; click < 18; ++click)
        clickPart(dboost, QStringLiteral("top arrow"));
    QCOMPARE(dboost.value(), 90);
    clickPart(dboost, QStringLiteral("trough below"));
    QCOMPARE(dboost.value(), 70);
    QCOMPARE(f.state().range.boosts.darkexp, 0.7);
}

void tst_Controls::crossHairOnlyWhereLaidOut()
{
    // The window's background (with the panels drawn on it) and the image area show the
    // cross-hair; every other control its own ordinary pointer, not the window's.
    WindowFixture f;
    QCOMPARE(f.window().cursor().shape(), Qt::CrossCursor);
    qsizetype controls = 0;
    for (QWidget* part : f.window().findChildren<QWidget*>()) {
        if (part->window() != &f.window())
            continue;  // pop-ups are windows of their own
        QWidget* control = part;
        while (control->parentWidget() != &f.window())
            control = control->parentWidget();
        Qt::CursorShape expected = Qt::ArrowCursor;
        if (control == f.ui().Picture1 || qobject_cast<Shape*>(control))
            expected = Qt::CrossCursor;
        else if (qobject_cast<QLineEdit*>(part) || qobject_cast<QLineEdit*>(part->parentWidget()))
            expected = Qt::IBeamCursor;
        QVERIFY2(part->cursor().shape() == expected,
                 qPrintable(control->objectName() + u' ' + part->metaObject()->className()));
        controls += part == control;
    }
    QCOMPARE(controls, qsizetype(layout::form1::controls().size()));
}

void tst_Controls::readoutBoxesShowTheLeadingDigits()
{
    // At magnification 3 a pixel is a third of a column: positions like 78.33333 and a long
    // value run wider than their boxes.
    WindowFixture f;
    f.showAndActivate();
    f.state().zoom.zoomfac = 3;
    f.state().zoom.zoomx = 100;
    f.state().zoom.zoomy = 60;
    f.ui().Display->click();
    PictureSurface* picture = f.ui().Picture1;
    const QPoint at(5, 8);
    const QPointF user = picture->toUser(at);
    f.state().imgdata.at(crescent::toInt32(user.x()), crescent::toInt32(user.y())) = 65535.123456789;
    QTest::mouseMove(picture, at);
    QTRY_COMPARE(f.ui().VALUEbox->text(), QString("65535.123456789"));
    QCOMPARE(f.ui().Xbox->text(), QString::fromStdString(crescent::singleText(float(user.x()))));
    QCOMPARE(f.ui().Ybox->text(), QString::fromStdString(crescent::singleText(float(user.y()))));

    for (QLineEdit* box : {f.ui().Xbox, f.ui().Ybox, f.ui().VALUEbox}) {
        const QString text = box->text();
        QVERIFY2(box->fontMetrics().horizontalAdvance(text) > box->contentsRect().width(), qPrintable(text));
        QCOMPARE(box->cursorPosition(), 0);
        QCOMPARE(box->toolTip(), text);
        // The box reads as one that holds only the first two characters, from its left edge.
        const QImage shown = box->grab().toImage();
        box->setText(text.left(2));
        const QImage leading = box->grab().toImage();
        const int width = box->contentsRect().left() + box->fontMetrics().horizontalAdvance(text.left(1));
        QCOMPARE(shown.copy(0, 0, width, shown.height()), leading.copy(0, 0, width, leading.height()));
    }
}

void tst_Controls::magnificationBoxTakesNoTyping()
{
    WindowFixture f;
    f.showAndActivate();
    ZoomDialog& dialog = f.window().zoomDialog();
    emit f.ui().Picture1->mousePressed(Qt::RightButton, Qt::NoModifier, 50, 40);
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    QCOMPARE(dialog.Zoommag->focusPolicy(), Qt::StrongFocus);  // still a stop of the focus order
    QVERIFY(dialog.Zoommag->isReadOnly());
    dialog.Zoomlevel->setValue(25);
    QCOMPARE(dialog.Zoommag->text(), QString("2.5"));

    QTest::keyClicks(dialog.Zoommag, "4");
    QTest::keyClick(dialog.Zoommag, Qt::Key_Backspace);
    QTest::keyClick(dialog.Zoommag, Qt::Key_Home);
    QTest::keyClick(dialog.Zoommag, Qt::Key_Delete);
    QCOMPARE(dialog.Zoommag->text(), QString("2.5"));  // what ZOOM will use is what it shows
    QTest::mouseClick(dialog.Zoombutton, Qt::LeftButton);
    QCOMPARE(fileBytes(f.path("zlevel.ccd")), QByteArray(" 2.5 \r\n"));
}

void tst_Controls::rangeBarsTipTheirPixelValues_data()
{
    QTest::addColumn<int>("darkest");
    QTest::addColumn<int>("brightest");
    QTest::addColumn<QString>("darkTip");
    QTest::addColumn<QString>("brightTip");
    QTest::newRow("as started") << 0 << 1000 << darkTip("0") << brightTip("65535");
    QTest::newRow("dark end moved") << 300 << 1000 << darkTip("19660.5") << brightTip("65535");
    QTest::newRow("bright end moved") << 0 << 458 << darkTip("0") << brightTip("30015.03");
    QTest::newRow("one step apart") << 600 << 601 << darkTip("39321") << brightTip("39386.535");
}

void tst_Controls::rangeBarsTipTheirPixelValues()
{
    QFETCH(int, darkest);
    QFETCH(int, brightest);
    WindowFixture f;
    f.ui().Brightest->setValue(brightest);
    f.ui().Darkest->setValue(darkest);
    QTEST(f.ui().Darkest->toolTip(), "darkTip");
    QTEST(f.ui().Brightest->toolTip(), "brightTip");
}

void tst_Controls::rangeTipsFollowTheCollapseGuard()
{
    // A click-set left the dark end between two bar positions; the bright bar then moves
    // onto it and pushes the dark end down, which the dark bar's tip shows.
    WindowFixture f;
    f.state().range.darkval = 65;
    f.ui().Brightest->setValue(1);
    QCOMPARE(f.ui().Darkest->toolTip(), darkTip("64.535"));
    QCOMPARE(f.ui().Brightest->toolTip(), brightTip("65.535"));
}

void tst_Controls::clickSetTipsTheClickedValue()
{
    // The bright bar already stands where the clicked value lies: the end is the value itself.
    WindowFixture f;
    f.showAndActivate();
    f.ui().Brightest->setValue(458);
    PictureSurface* picture = f.ui().Picture1;
    const QPoint at(30, 20);
    const QPointF user = picture->toUser(at);
    f.state().imgdata.at(crescent::toInt32(user.x()), crescent::toInt32(user.y())) = 30000;
    QTest::mouseClick(f.ui().ClickMax, Qt::LeftButton);
    QVERIFY(f.ui().ClickMax->isChecked());
    QTest::mouseMove(picture, at);
    QTRY_COMPARE(f.ui().VALUEbox->text(), QString("30000"));
    QTest::mouseClick(picture, Qt::LeftButton, {}, at);
    QCOMPARE(f.state().range.brightval, 30000.0);
    QCOMPARE(f.ui().Brightest->toolTip(), brightTip("30000"));
}

void tst_Controls::boostBarsTipTheirFactors_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("tip");
    QTest::newRow("Dboost 0.2") << "Dboost" << 20 << "x 1.58";
    QTest::newRow("Mboost bottom") << "Mboost" << -100 << "x 0.100";
    QTest::newRow("Bboost top") << "Bboost" << 100 << "x 10.0";
    QTest::newRow("Bboost 0.35") << "Bboost" << 35 << "x 2.24";
}

void tst_Controls::boostBarsTipTheirFactors()
{
    QFETCH(QString, bar);
    QFETCH(int, value);
    WindowFixture f;
    const QList<QScrollBar*> bars = {f.ui().Dboost, f.ui().Mboost, f.ui().Bboost};
    for (QScrollBar* boost : bars)
        QCOMPARE(boost->toolTip(), QString("x 1.00"));
    QScrollBar* moved = f.window().findChild<QScrollBar*>(bar);
    moved->setValue(value);
    QTEST(moved->toolTip(), "tip");
    for (QScrollBar* boost : bars)
        if (boost != moved)
            QCOMPARE(boost->toolTip(), QString("x 1.00"));
    QTest::mouseClick(f.ui().Boostreset, Qt::LeftButton);
    for (QScrollBar* boost : bars)
        QCOMPARE(boost->toolTip(), QString("x 1.00"));
}

void tst_Controls::lockedControlsLookDisabled()
{
    WindowFixture f;
    f.showAndActivate();
    QCheckBox& average = *f.ui().Average;
    const QImage live = average.grab().toImage();
    QTest::mouseClick(f.ui().Blur, Qt::LeftButton);
    QTest::mouseClick(f.ui().UseFilter, Qt::LeftButton);
    QTRY_VERIFY(f.ui().CancelFilt->isEnabled());

    const QList<QWidget*> lockedControls = previewLockedControls(f.window());
    QVERIFY(lockedControls.contains(&average));
    for (QWidget* control : lockedControls) {
        if (control == f.ui().Picture1)
            continue;  // the image area draws its own picture
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        const QPalette::ColorRole role = textRoleOf(*control);
        const QPalette& palette = control->palette();
        QVERIFY2(palette.color(QPalette::Disabled, role) != palette.color(QPalette::Active, role),
                 qPrintable(control->objectName()));
        if (control != f.ui().Display)  // its dark face has a grey of its own
            QVERIFY2(palette.color(QPalette::Disabled, role) == QApplication::palette(control).color(QPalette::Disabled, role),
                     qPrintable(control->objectName()));
    }

    // The caption itself greys, not only the box.
    const QImage locked = average.grab().toImage();
    const int captionLeft = average.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &average) +
                            average.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &average);
    const QRect caption(captionLeft, 0, live.width() - captionLeft, live.height());
    QVERIFY(locked.copy(caption) != live.copy(caption));
}

QTEST_MAIN(tst_Controls)
#include "tst_controls.moc"
