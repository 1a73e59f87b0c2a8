// The keys that press buttons: Enter in the name box loads, F5 displays and Ctrl+P prints,
// each only while its button could be pressed.
#include "noprinter.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <optional>

class tst_Keyboard : public QObject {
    Q_OBJECT
private slots:
    void enterInNameBoxLoads_data();
    void enterInNameBoxLoads();
    void keysPressTheirButton_data();
    void keysPressTheirButton();
};

void tst_Keyboard::enterInNameBoxLoads_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("a name") << true;
    QTest::newRow("empty, Load Image disabled") << false;
}

void tst_Keyboard::enterInNameBoxLoads()
{
    QFETCH(bool, named);
    WindowFixture f;
    f.showAndActivate();
    const QString name = f.writeFile(QStringLiteral("one.dat"), "5\t6\r\n");
    if (named)
        f.ui().Text1->setText(name);
    f.ui().Text1->setFocus();
    QSignalSpy pressed(f.ui().Loadbutton, &QPushButton::clicked);
    QTest::keyClick(f.ui().Text1, Qt::Key_Return);
    QCOMPARE(pressed.count(), named ? 1 : 0);
    QCOMPARE(f.state().imgdata.at(0, 0), named ? 5.0 : 0.0);
    QVERIFY(statusShows(f.window(), named ? QStringLiteral("LOAD OK") : QString()));
}

void tst_Keyboard::keysPressTheirButton_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("filterLock");
    QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << QStringLiteral("Display") << false;
    QTest::newRow("Ctrl+P") << QKeySequence(Qt::CTRL | Qt::Key_P) << QStringLiteral("PrintButton") << false;
    QTest::newRow("F5, filter lock on") << QKeySequence(Qt::Key_F5) << QStringLiteral("Display") << true;
    QTest::newRow("Ctrl+P, filter lock on") << QKeySequence(Qt::CTRL | Qt::Key_P) << QStringLiteral("PrintButton")
                                            << true;
}

void tst_Keyboard::keysPressTheirButton()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, button);
    QFETCH(bool, filterLock);
    WindowFixture f;
    f.showAndActivate();
    if (filterLock) {
        f.ui().Blur->click();
        f.ui().UseFilter->click();
        QVERIFY(f.ui().CancelFilt->isEnabled());
    }
    auto* pressed = f.window().findChild<QPushButton*>(button);
    QVERIFY(pressed);
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    const QImage status = f.ui().LStext->image();
    QTest::keySequence(&f.window(), key);
    QCOMPARE(clicks.count(), filterLock ? 0 : 1);
    // The button's own handler ran: its message replaced what the line showed.
    QCOMPARE(f.ui().LStext->image() != status, !filterLock);
}

int main(int argc, char* argv[])
{
    // Ctrl+P prints: to the test run's own PDF queue, which CUPS_SERVER names, and without one
    // to no printer at all, never to this machine's.
    std::optional<NoPrinter> noPrinter;
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        noPrinter.emplace();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_Keyboard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keyboard.moc"
