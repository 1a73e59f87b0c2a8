// The windows as a screen reader sees them through Qt's accessibility interfaces: every
// control that takes the focus has a name, the status line's message is its text, the
// readout boxes give their values, and every scheme button and filter box is described.
// Every control that acts has a tooltip saying what it does, with the keys that name it.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "app/keycommands.h"
#include "display/colourschemes.h"
#include "filters/kernels.h"
#include "ui/filelists.h"
#include "ui/picturesurface.h"
#include "zoom/zoomdialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <string>

using namespace crescent;

namespace {

// The focusable objects under `root` without a name, as "role objectName".
void collectUnnamed(QAccessibleInterface* iface, QStringList& unnamed, int& focusable)
{
    // An invisible object ends the walk for its whole subtree, so controls inside a hidden
    // container are neither counted nor reported. The null test also covers the recursive call
    // below, which passes on whatever child() returns.
    if (!iface || iface->state().invisible)
        return;
    if (iface->state().focusable) {
        // Counts named and unnamed objects alike, so the caller can tell a walk that found
        // everything named from one that found nothing.
        ++focusable;
        // A name of blanks alone counts as missing. An interface may stand for something with no
        // QObject behind it, such as an item in a view, and then only its role number is reported.
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(int(iface->role())).arg(
                           iface->object() ? iface->object()->objectName() : QString());
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), unnamed, focusable);
}

// Qt keeps the returned interface in its own cache, so callers must not delete it.
QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

}  // namespace

// Each test builds its own WindowFixture, so window state, the temporary directory and the current
// directory start fresh and no test depends on the order of the slots.
class tst_Accessibility : public QObject {
    Q_OBJECT
private slots:
    void everyFocusableControlHasAName_data();
    void everyFocusableControlHasAName();
    void statusLineMessageIsItsText();
    void readoutBoxesGiveTheirValues();
    void barsDescribeTheirValueInWords();
    void rangeBarsGiveThePixelValue();
    void fileListsNamedForWhatTheyHold();
    void captionsStayAsLaidOut();
    void registryControlsSayWhatTheyDo_data();
    void registryControlsSayWhatTheyDo();
    void controlsTipWhatTheyDoAndTheirKeys_data();
    void controlsTipWhatTheyDoAndTheirKeys();
};

void tst_Accessibility::everyFocusableControlHasAName_data()
{
    QTest::addColumn<bool>("zoomDialog");
    QTest::newRow("Form1") << false;
    QTest::newRow("CCDZoom") << true;
}

void tst_Accessibility::everyFocusableControlHasAName()
{
    QFETCH(bool, zoomDialog);
    WindowFixture f;
    // The window has to be showing before the walk, because collectUnnamed skips whatever is
    // invisible.
    f.showAndActivate();
    QWidget* window = &f.window();
    if (zoomDialog) {
        f.window().zoomDialog().open(f.window());
        window = &f.window().zoomDialog();
    }
    QStringList unnamed;
    int focusable = 0;
    collectUnnamed(accessible(window), unnamed, focusable);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    // An empty list of unnamed controls proves nothing if the walk stopped early, so a least
    // number of focusable objects is required for each window.
    QVERIFY(focusable >= (zoomDialog ? 4 : 39));
}

void tst_Accessibility::statusLineMessageIsItsText()
{
    WindowFixture f;
    f.showAndActivate();
    // Two values in one row are enough for a load that ends in a message; the file lies in the
    // fixture's temporary directory.
    f.ui().Text1->setText(f.writeFile(QStringLiteral("one.dat"), "5\t6\r\n"));
    f.ui().Loadbutton->click();
    QAccessibleInterface* line = accessible(f.ui().LStext);
    QCOMPARE(line->role(), QAccessible::StatusBar);
    // The name stays a fixed label while the message is read as the value, so the two cannot be
    // mistaken for each other.
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Status"));
    QCOMPARE(line->text(QAccessible::Value), QStringLiteral("LOAD OK"));
    QAccessibleTextInterface* text = line->textInterface();
    QVERIFY(text);
    // The same message must also come through the text interface, read over its full character
    // count.
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("LOAD OK"));

    f.ui().Display->click();
    // The interface fetched before the load is asked again, so the value has to follow the line's
    // current message, not the one it held when first queried.
    QCOMPARE(line->text(QAccessible::Value), QStringLiteral("IMAGE FINISHED"));
    QTest::mouseClick(&f.window(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));  // the background clears it
    QCOMPARE(line->text(QAccessible::Value), QString());
}

void tst_Accessibility::readoutBoxesGiveTheirValues()
{
    WindowFixture f;
    f.showAndActivate();
    // The cell is set before the move is signalled, since the readout shows the grid's value at
    // the time of the move.
    f.state().imgdata.at(10, 20) = 512;
    // Emitting the signal directly stands in for a real mouse move and gives exact picture
    // coordinates, whatever the window's scaling.
    emit f.ui().Picture1->mouseMoved(Qt::NoButton, Qt::NoModifier, 10, 20);
    QCOMPARE(accessible(f.ui().Xbox)->text(QAccessible::Value), QStringLiteral("10"));
    QCOMPARE(accessible(f.ui().Ybox)->text(QAccessible::Value), QStringLiteral("20"));
    QCOMPARE(accessible(f.ui().VALUEbox)->text(QAccessible::Value), QStringLiteral("512"));
    QCOMPARE(accessible(f.ui().VALUEbox)->text(QAccessible::Name), QStringLiteral("Pixel value"));
}

void tst_Accessibility::barsDescribeTheirValueInWords()
{
    WindowFixture f;
    f.ui().Brightest->setValue(458);
    f.ui().Dboost->setValue(50);
    for (QScrollBar* bar : {f.ui().Brightest, f.ui().Dboost}) {
        // Without this check, an empty tooltip and an empty description would compare equal and
        // pass.
        QVERIFY(!bar->toolTip().isEmpty());
        QCOMPARE(accessible(bar)->text(QAccessible::Description), bar->toolTip());
    }
}

void tst_Accessibility::rangeBarsGiveThePixelValue()
{
    // The step (0..1000) is the bar's business; a reader hears and sets the pixel value.
    WindowFixture f;
    f.ui().Brightest->setValue(458);
    QAccessibleInterface* bar = accessible(f.ui().Brightest);
    QCOMPARE(bar->role(), QAccessible::ScrollBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Brightest pixels"));
    // Step 458 of 1000 over a full scale of 65535 is 0.458 * 65535 = 30015.03.
    QCOMPARE(bar->text(QAccessible::Value), QStringLiteral("30015.03"));
    QAccessibleValueInterface* value = bar->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), f.state().range.brightval);
    QCOMPARE(value->minimumValue().toDouble(), 0.0);
    QCOMPARE(value->maximumValue().toDouble(), maxval);
    QCOMPARE(value->minimumStepSize().toDouble(), maxval / 1000);
    // Setting goes the other way, from pixel value to step: a quarter of full scale is 16383.75,
    // which falls exactly on step 250, so no rounding blurs the comparison of brightval.
    value->setCurrentValue(maxval / 4);
    QCOMPARE(f.ui().Brightest->value(), 250);
    QCOMPARE(f.state().range.brightval, maxval / 4);
    // Darkest was never moved, so this also shows that setting one bar leaves the other at zero.
    QCOMPARE(accessible(f.ui().Darkest)->valueInterface()->currentValue().toDouble(), 0.0);
    QCOMPARE(accessible(f.ui().Darkest)->text(QAccessible::Value), QStringLiteral("0"));
}

void tst_Accessibility::fileListsNamedForWhatTheyHold()
{
    WindowFixture f;
    // The folder is made inside the scratch directory, which the fixture has made current, so it
    // should appear as the deepest entry of the tree.
    QVERIFY(QDir(f.path(QString())).mkdir(QStringLiteral("my frames")));
    f.showAndActivate();
    QAccessibleInterface* drives = accessible(f.ui().Drive1);
    QCOMPARE(drives->role(), QAccessible::ComboBox);
    QCOMPARE(drives->text(QAccessible::Name), QStringLiteral("Drives"));
    QCOMPARE(drives->text(QAccessible::Value), f.ui().Drive1->drive());
    // Each folder by its name alone: the indentation only draws the tree.
    QAccessibleInterface* folders = accessible(f.ui().Dir1);
    QStringList names, shown;
    for (int row = 0; row < f.ui().Dir1->count(); ++row) {
        // Accessible children are matched to list rows by index, so the list must expose one child
        // a row in the same order.
        names << folders->child(row)->text(QAccessible::Name);
        // Trimming removes the indentation from the shown text, leaving the bare folder name to
        // compare with.
        shown << f.ui().Dir1->item(row)->text().trimmed();
    }
    QCOMPARE(names, shown);
    QCOMPARE(names.first(), QStringLiteral("/"));
    QCOMPARE(names.last(), QStringLiteral("my frames"));
}

void tst_Accessibility::captionsStayAsLaidOut()
{
    WindowFixture f;
    QCOMPARE(f.ui().Display->text(), QStringLiteral("DISPLAY/REFRESH"));
    QCOMPARE(f.ui().Loadbutton->text(), QStringLiteral("Load Image"));
    QCOMPARE(accessible(f.ui().Display)->text(QAccessible::Name), QStringLiteral("DISPLAY/REFRESH"));
}

// Every scheme button and filter box, a new row's too, is described by its handler.
void tst_Accessibility::registryControlsSayWhatTheyDo_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("words");
    for (const ColourScheme& scheme : colourSchemes())
        QTest::newRow(scheme.control) << QString::fromUtf8(scheme.control) << QStringLiteral("Colour scheme");
    // Rows come from the registry itself, so a filter added there is tested without touching this
    // file. The std::string copy supplies the terminated text newRow needs and lives until the
    // statement ends, by which time newRow has copied the tag.
    for (const Filter& filter : filterRegistry)
        QTest::newRow(std::string(filter.control).c_str())
            << QString::fromUtf8(filter.control)
            << QStringLiteral("the %1 filter").arg(QString::fromUtf8(filter.caption).toLower());
}

void tst_Accessibility::registryControlsSayWhatTheyDo()
{
    QFETCH(QString, control);
    QFETCH(QString, words);
    WindowFixture f;
    auto* widget = f.window().findChild<QAbstractButton*>(control);
    QVERIFY(widget);
    // Only the expected words must occur, so a description may say more; a failure prints the
    // whole of it.
    QVERIFY2(accessible(widget)->text(QAccessible::Description).contains(words),
             qPrintable(accessible(widget)->text(QAccessible::Description)));
}

void tst_Accessibility::controlsTipWhatTheyDoAndTheirKeys_data()
{
    QTest::addColumn<bool>("zoomDialog");
    QTest::newRow("Form1") << false;
    QTest::newRow("CCDZoom") << true;
}

void tst_Accessibility::controlsTipWhatTheyDoAndTheirKeys()
{
    QFETCH(bool, zoomDialog);
    WindowFixture f;
    // The dialog is not opened here: findChildren returns hidden widgets too, and tooltips can be
    // read without showing anything.
    QWidget* window = zoomDialog ? static_cast<QWidget*>(&f.window().zoomDialog()) : &f.window();
    // A multi-hash, because several commands may name the same control, and its tooltip then has
    // to mention the keys of each.
    QMultiHash<QString, QString> keysOf;
    for (const KeyCommand& command : keyCommands())
        for (const char* control : command.controls)
            if (control)
                keysOf.insert(QString::fromUtf8(control), QString::fromStdString(keysText(command)));
    int tipped = 0;
    // Only direct children are walked, which leaves out the inner widgets that composite controls
    // such as combo boxes build for themselves.
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The picture areas only show, but for those the keys act on.
        if (control->focusPolicy() == Qt::NoFocus
            || (qobject_cast<PictureSurface*>(control) && !keysOf.contains(control->objectName())))
            continue;
        const QString tip = control->toolTip();
        QVERIFY2(!tip.isEmpty(), qPrintable(control->objectName()));
        // For a control no command names, this list is empty and the tooltip need only exist.
        for (const QString& keys : keysOf.values(control->objectName()))
            QVERIFY2(tip.contains(keys), qPrintable(control->objectName() + QStringLiteral(": ") + tip));
        ++tipped;
    }
    QVERIFY(tipped >= (zoomDialog ? 4 : 30));  // the walk met the controls
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
