// While a filter preview is shown, nothing that could change the image, the filter output,
// the display settings or the filter choice takes input until the preview is kept or dropped.
// Walked over the layout table, the key commands, the scheme registry and the window itself,
// so a new control, key, scheme or filter is covered without a new test.
#include "layoutrows.h"
#include "windowfixture.h"

#include "app/keycommands.h"
#include "framewindow/framewindowhandlers.h"
#include "display/colourschemes.h"
#include "ui/layout.h"
#include "zoom/zoomdialog.h"

#include <QAction>

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace crescent;

namespace {

void startPreview(WindowFixture& f)
{
    QTest::mouseClick(f.ui().Blur, Qt::LeftButton);
    QTest::mouseClick(f.ui().UseFilter, Qt::LeftButton);
    QVERIFY(f.ui().CancelFilt->isEnabled());
}

}  // namespace

class tst_PreviewLock : public QObject {
    Q_OBJECT
private slots:
    void lockedRowsWaitForThePreview_data();
    void lockedRowsWaitForThePreview();
    void lockedKeysWaitForThePreview_data();
    void lockedKeysWaitForThePreview();
    void everySchemeIsLocked_data();
    void everySchemeIsLocked();
    void everyChoiceOfTheWindowIsLocked();
};

void tst_PreviewLock::lockedRowsWaitForThePreview_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("keep");
    for (const layout::Control& row : layout::form1::controls())
        if (row.preview == layout::Preview::Locked) {
            QTest::addRow("%s, cancel", row.name) << row.name << false;
            QTest::addRow("%s, make permanent", row.name) << row.name << true;
        }
}

void tst_PreviewLock::lockedRowsWaitForThePreview()
{
    QFETCH(QString, control);
    QFETCH(bool, keep);
    WindowFixture f;
    f.showAndActivate();
    auto* widget = f.window().findChild<QWidget*>(control);
    QVERIFY(widget);
    startPreview(f);
    QVERIFY(!widget->isEnabled());
    QTest::mouseClick(keep ? f.ui().MakePerm : f.ui().CancelFilt, Qt::LeftButton);
    // Leaving the preview drops the filter choice, so there is nothing left to use.
    QCOMPARE(widget->isEnabled(), widget != f.ui().UseFilter);
}

void tst_PreviewLock::lockedKeysWaitForThePreview_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("locked");
    for (const KeyCommand& command : keyCommands())
        if (command.run)
            QTest::addRow("%s %s", placeHeading(command.place), command.keys)
                << QString::fromUtf8(command.keys) << QString::fromUtf8(command.words)
                << (command.preview == layout::Preview::Locked);
}

// A locked row's keys do nothing during a preview: its action is disabled with the controls.
void tst_PreviewLock::lockedKeysWaitForThePreview()
{
    QFETCH(QString, keys);
    QFETCH(QString, words);
    QFETCH(bool, locked);
    WindowFixture f;
    f.showAndActivate();
    QList<QAction*> actions = f.window().findChildren<QAction*>();
    actions += f.window().zoomDialog().findChildren<QAction*>();
    actions += f.window().frameWindow().window().findChildren<QAction*>();
    QAction* action = nullptr;
    for (QAction* candidate : actions)
        if (candidate->shortcuts() == QKeySequence::listFromString(keys) && candidate->text() == words)
            action = candidate;
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    startPreview(f);
    QVERIFY(f.window().previewLock().isOn());
    QCOMPARE(action->isEnabled(), !locked);
    QTest::mouseClick(f.ui().CancelFilt, Qt::LeftButton);
    QVERIFY(!f.window().previewLock().isOn());
    QVERIFY(action->isEnabled());
}

void tst_PreviewLock::everySchemeIsLocked_data()
{
    QTest::addColumn<QString>("option");
    for (const ColourScheme& scheme : colourSchemes())
        QTest::newRow(scheme.control) << scheme.control;
}

// The table a preview draws with stays until the preview ends: no scheme can be chosen.
void tst_PreviewLock::everySchemeIsLocked()
{
    QFETCH(QString, option);
    WindowFixture f;
    f.showAndActivate();
    auto* button = f.window().findChild<QRadioButton*>(option);
    QVERIFY(button);
    startPreview(f);
    const ColourTable drawnWith = f.state().colortab;
    QVERIFY(!button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isChecked());
    QVERIFY(f.state().colortab == drawnWith);
    QTest::mouseClick(f.ui().CancelFilt, Qt::LeftButton);
    QVERIFY(button->isEnabled());
}

void tst_PreviewLock::everyChoiceOfTheWindowIsLocked()
{
    // Every button, check box, option button, scroll bar and list of the window, whatever
    // its layout row says; only the two commands that end the preview stay live.
    WindowFixture f;
    f.showAndActivate();
    startPreview(f);
    const QList<QWidget*> locked = previewLockedControls(f.window());
    int choices = 0;
    for (QWidget* control : f.window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QAbstractSlider*>(control) &&
            !qobject_cast<QComboBox*>(control) && !qobject_cast<QAbstractItemView*>(control))
            continue;
        ++choices;
        const bool endsThePreview = control == f.ui().MakePerm || control == f.ui().CancelFilt;
        QVERIFY2(control->isEnabled() == endsThePreview, qPrintable(control->objectName()));
        QVERIFY2(locked.contains(control) != endsThePreview, qPrintable(control->objectName()));
    }
    QVERIFY(choices > 2);
}

QTEST_MAIN(tst_PreviewLock)
#include "tst_previewlock.moc"
