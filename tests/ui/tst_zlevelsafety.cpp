// The main window and the zoom dialog with something other than a plain file named
// zlevel.ccd: a link, a pipe, a device, a directory. The program never waits on it,
// never writes through a link, and says when the file is of no use.
#include "occupants.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "zoom/zoomdialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Content of the file that a link points to. Finding it unchanged afterwards shows that nothing
// was written through the link.
const QByteArray kept("keep me\n");

// Right-clicks the image and waits until the dialog is the active window.
void openZoomDialog(WindowFixture& f)
{
    // The signal is emitted directly, without a real click. The handler has to open the dialog and
    // return without waiting for it to close, or the wait below would not be reached.
    emit f.ui().Picture1->mousePressed(Qt::RightButton, Qt::NoModifier, 100, 50);
    QTRY_COMPARE(QApplication::activeWindow(), &f.window().zoomDialog());
}

}  // namespace

// Two sides of the same file are tested: starting and the zoom dialog write it, replacing what
// stands there, while activation reads it and must keep the magnification when nothing usable
// comes back.
class tst_ZlevelSafety : public QObject {
    Q_OBJECT
private slots:
    void startsWhateverStandsThere_data();
    void startsWhateverStandsThere();
    void activationKeepsMagnification_data();
    void activationKeepsMagnification();
    void zoomDialogReplacesPipe();
};

void tst_ZlevelSafety::startsWhateverStandsThere_data()
{
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<QString>("status");  // empty: nothing said
    QTest::newRow("pipe") << Occupant::Pipe << QString();
    QTest::newRow("link to a file") << Occupant::LinkToFile << QString();
    QTest::newRow("link to a device") << Occupant::LinkToDevice << QString();
    QTest::newRow("dangling link") << Occupant::DanglingLink << QString();
    // The one occupant that is not replaced by a plain file, so the only row in which starting has
    // something to say.
    QTest::newRow("directory") << Occupant::Directory << QString("ZOOM FILE NOT WRITTEN");
}

void tst_ZlevelSafety::startsWhateverStandsThere()
{
    QFETCH(Occupant, occupant);
    QFETCH(QString, status);
    QTemporaryDir dir;
    // Put in place before the window is built, as the constructor already writes the file.
    place(dir.path(), "zlevel.ccd", occupant, kept);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        crescent::setUpApplication();
        MainWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.state().zoom.zoomfac, 1.0f);
        if (status.isEmpty())
            QVERIFY(isBlank(*window.controls().LStext));
        else
            QVERIFY(statusShows(window, status));
    }
    QDir::setCurrent(previous);

    const QFileInfo zlevel(dir.filePath("zlevel.ccd"));
    // The directory must still be there. The checks below concern the plain file that replaces the
    // other occupants.
    if (occupant == Occupant::Directory) {
        QVERIFY(zlevel.isDir());
        return;
    }
    // isFile follows links and would also be true for a link to a plain file, so the link is ruled
    // out separately.
    QVERIFY(zlevel.isFile() && !zlevel.isSymLink());
    QCOMPARE(fileBytes(zlevel.filePath()), QByteArray(" 1 \r\n"));
    if (occupant == Occupant::LinkToFile)
        QCOMPARE(fileBytes(dir.filePath("other.txt")), kept);
    // Writing through a dangling link would create its target.
    QVERIFY(!QFileInfo::exists(dir.filePath("missing.txt")));
}

void tst_ZlevelSafety::activationKeepsMagnification_data()
{
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<float>("zoomfac");
    QTest::newRow("pipe") << Occupant::Pipe << 3.0f;
    QTest::newRow("link to a device") << Occupant::LinkToDevice << 3.0f;
    QTest::newRow("directory") << Occupant::Directory << 3.0f;
    // Reading through a link is allowed, unlike writing through one, so the 4 in the linked file
    // replaces the 3 set by the test.
    QTest::newRow("link to a file: read through it") << Occupant::LinkToFile << 4.0f;
}

void tst_ZlevelSafety::activationKeepsMagnification()
{
    QFETCH(Occupant, occupant);
    QFETCH(float, zoomfac);
    WindowFixture f;
    f.showAndActivate();
    f.state().zoom.zoomfac = 3;
    // Starting has already written a plain file here, which has to make room for the occupant.
    QVERIFY(QFile::remove(f.path("zlevel.ccd")));
    place(f.path(QString()), "zlevel.ccd", occupant, " 4 \r\n");
    f.window().noteOtherWindowActive();
    f.window().Form_Activate();
    QCOMPARE(f.state().zoom.zoomfac, zoomfac);
    // zoomfac is the expected value from the table: 3 means the file was refused, which must be
    // reported, and 4 means it was read, which must leave the status line blank.
    if (zoomfac == 3.0f)
        QVERIFY(statusShows(f.window(), "ZOOM FILE UNUSABLE"));
    else
        QVERIFY(isBlank(*f.ui().LStext));
}

void tst_ZlevelSafety::zoomDialogReplacesPipe()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(QFile::remove(f.path("zlevel.ccd")));
    // Opening a pipe in the ordinary way waits for the other end, and here nobody opens it, so a
    // dialog that did so would hang the test.
    place(f.path(QString()), "zlevel.ccd", Occupant::Pipe);
    ZoomDialog& dialog = f.window().zoomDialog();
    openZoomDialog(f);
    QCOMPARE(dialog.Zoommag->text(), QString("1"));
    // The bar counts in tenths, so 25 stands for the magnification 2.5.
    dialog.Zoomlevel->setValue(25);
    dialog.Zoombutton->click();
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    // The new value arrives once the main window is active again, hence the wait.
    QTRY_COMPARE(f.state().zoom.zoomfac, 2.5f);
    // isFile is false for a pipe, so this shows that a plain file has taken its place.
    QVERIFY(QFileInfo(f.path("zlevel.ccd")).isFile());
    QCOMPARE(fileBytes(f.path("zlevel.ccd")), QByteArray(" 2.5 \r\n"));
}

QTEST_MAIN(tst_ZlevelSafety)
#include "tst_zlevelsafety.moc"
