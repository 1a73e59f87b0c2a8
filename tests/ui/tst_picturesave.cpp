// Ctrl+S, "Save picture": the PNG holds the picture of the last display pass cell for cell,
// names what it was drawn from, starts in the image's folder (or one the user can write in),
// and a save that cannot be made leaves nothing behind.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "display/colourschemes.h"
#include "save/picturesave.h"
#include "save/picturesavehandlers.h"
#include "ui/picturesurface.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A gradient with some structure, so a shifted or scaled picture cannot pass for the right one.
QByteArray gradientImage()
{
    // Rows of tab-separated numbers, each ended by CR LF. The cell at x = 10, y = 20 is 1700 +
    // 1940 + 200 = 3840; the product term keeps the values from forming a plain slope, and the
    // last remainder keeps them within 16 bits.
    QByteArray text;
    for (int y = 0; y < crescent::gridHeight; ++y) {
        for (int x = 0; x < crescent::gridWidth; ++x) {
            if (x > 0)
                text += '\t';
            text += QByteArray::number((x * 170 + y * 97 + (x * y) % 501) % 65536);
        }
        text += "\r\n";
    }
    return text;
}

// Only presses Load. Tests that need a display pass click Display themselves afterwards.
QString loadGradient(WindowFixture& f, const QString& folder)
{
    QDir().mkpath(f.path(folder));
    const QString name = f.writeFile(folder + QStringLiteral("/orion.dat"), gradientImage());
    f.ui().Text1->setText(name);
    f.ui().Loadbutton->click();
    return name;
}

QStringList entriesOf(const QString& folder)
{
    // Hidden entries and, through QDir::System, links that lead nowhere are listed too, so a
    // leftover temporary file or a broken link cannot go unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// `shown` stays false when no save dialog came up; the other two fields are then empty.
struct DialogSeen {
    bool shown = false;
    QString folder;
    QStringList selected;
};

// Presses Ctrl+S and, when the save dialog comes up, notes where it starts and answers it
// with `answer` (empty: cancels).
DialogSeen pressSave(WindowFixture& f, const QString& answer)
{
    DialogSeen seen;
    // Queued before the keys are pressed, because a modal dialog runs its own event loop and
    // keySequence does not return until it closes. The timer fires inside that loop and answers
    // the dialog; set afterwards, it would never get its turn.
    QTimer::singleShot(0, &f.window(), [&seen, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Noted before answering, since selectFile changes both the folder and the selection.
        seen.shown = true;
        seen.folder = dialog->directory().absolutePath();
        seen.selected = dialog->selectedFiles();
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(answer);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();  // as Enter in the dialog
    });
    QTest::keySequence(&f.window(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // With no dialog there was no inner loop, so the timer gets its turn here, while `seen` still
    // exists for it to write to.
    QCoreApplication::processEvents();
    return seen;
}

// Root may write in any folder, so for a folder check to mean anything the test becomes an
// ordinary user (nobody, the owner of `home`) while it lasts; any other user stays as is.
class OrdinaryUser {
public:
    explicit OrdinaryUser(const QString& home)
    {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        // Ownership has to change before the switch of user, as only root may give folders away.
        // The image's folder is not handed over, so for nobody its permissions for others apply.
        for (const QString& folder : {home, home + QStringLiteral("/Shots")})
            if (QFileInfo::exists(folder))
                QVERIFY(::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        // Keeping root as the saved user, so the test can become root again.
        QVERIFY(::setresuid(nobody->pw_uid, nobody->pw_uid, 0) == 0);
        // Set only once the switch has worked, so the destructor undoes nothing that was not done.
        switched_ = true;
    }
    ~OrdinaryUser()
    {
        // Ends the whole run: later tests would otherwise go on as nobody and fail for reasons of
        // their own.
        if (switched_ && ::setresuid(0, 0, 0) != 0)
            qFatal("cannot become root again");
    }
    // A copy would switch back to root when it is destroyed, while the first object is still in
    // use.
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool switched_ = false;
};

}  // namespace

class tst_PictureSave : public QObject {
    Q_OBJECT
private slots:
    void savedPictureIsTheLastPass_data();
    void savedPictureIsTheLastPass();
    void schemeEntryIsTheCheckedCaption_data();
    void schemeEntryIsTheCheckedCaption();
    void dialogStartsAtTheImage_data();
    void dialogStartsAtTheImage();
    void dialogLeavesAnUnwritableFolder_data();
    void dialogLeavesAnUnwritableFolder();
    void cancelledDialogWritesNothing();
    void lockedPrintLocksSave();
    void failedSaveLeavesNothing_data();
    void failedSaveLeavesNothing();
    void unwritableFolderLeavesNothing();
    void existingFileIsReplacedWhole();
    void printButtonTellsOfSave();
};

void tst_PictureSave::savedPictureIsTheLastPass_data()
{
    QTest::addColumn<float>("zoomfac");
    QTest::addColumn<bool>("changedSincePass");  // scheme changed and a filter made permanent
    QTest::newRow("magnification 1") << 1.0f << false;
    QTest::newRow("magnification 2") << 2.0f << false;
    QTest::newRow("magnification 1, changed since the pass") << 1.0f << true;
}

// Draws a picture, optionally changes the window after that pass, then saves. The file and its
// text entries must describe the pass and not the present state of the controls.
void tst_PictureSave::savedPictureIsTheLastPass()
{
    QFETCH(float, zoomfac);
    QFETCH(bool, changedSincePass);
    WindowFixture f;
    f.showAndActivate();
    const QString source = loadGradient(f, QStringLiteral("night"));
    f.ui().Falserainbow->setChecked(true);
    // Set in the state directly; the Display click below draws with it. The centre matters only
    // above magnification 1.
    f.state().zoom.zoomfac = zoomfac;
    f.state().zoom.zoomx = 120;
    f.state().zoom.zoomy = 80;
    f.ui().Display->click();
    // Taken before any later change, and limited to the grid's cells, which is the size the saved
    // picture must have.
    const QImage shown = f.ui().Picture1->image().copy(0, 0, crescent::gridWidth, crescent::gridHeight);
    if (changedSincePass) {
        f.ui().BlackonWhite->setChecked(true);
        f.ui().Blur->click();
        f.ui().UseFilter->click();
        f.ui().MakePerm->click();
        // Without a visible difference the row would also pass if the save took whatever the
        // surface shows now.
        QVERIFY(f.ui().Picture1->image().copy(0, 0, crescent::gridWidth, crescent::gridHeight) != shown);
    }

    const QString target = f.path(QStringLiteral("night/kept.png"));
    QVERIFY(pressSave(f, target).shown);
    const QImage saved(target);
    QCOMPARE(saved.size(), QSize(crescent::gridWidth, crescent::gridHeight));
    // The PNG reader may choose another pixel format, so the saved image is brought to RGB32
    // before the comparison.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), shown);
    QCOMPARE(saved.text(QStringLiteral("Source image")), QFileInfo(source).absoluteFilePath());
    // Still the rainbow scheme's caption in the changed row, although BlackonWhite is checked by
    // then.
    QCOMPARE(saved.text(QStringLiteral("Colour scheme")), f.ui().Falserainbow->text());
    QCOMPARE(saved.text(QStringLiteral("Display range")), QStringLiteral("0 to 65535"));
    QCOMPARE(saved.text(QStringLiteral("Boosts")), QStringLiteral("dark 0, mid 0, bright 0"));
    QCOMPARE(saved.text(QStringLiteral("Magnification")), QString::number(zoomfac));
    // Compares two truths: the entry must be missing at magnification 1 and present at 2.
    QCOMPARE(saved.text(QStringLiteral("View centre")).isEmpty(), zoomfac == 1);
    // The complete listing in name order, so a temporary file left beside the picture would fail
    // it.
    QCOMPARE(entriesOf(f.path(QStringLiteral("night"))), QStringList({"kept.png", "orion.dat"}));
    QVERIFY(statusShows(f.window(), QStringLiteral("PICTURE SAVED")));
}

// Every scheme of the registry: its button's caption, the contour count after the one that reads it.
void tst_PictureSave::schemeEntryIsTheCheckedCaption_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("readsNumlevels");
    // Rows come from the registry, so a scheme added there is tested without a change here. The
    // control's name serves as row name and is also what the button is looked up by.
    for (const crescent::ColourScheme& scheme : crescent::colourSchemes())
        QTest::newRow(scheme.control) << QString::fromUtf8(scheme.control) << scheme.readsNumlevels;
}

void tst_PictureSave::schemeEntryIsTheCheckedCaption()
{
    QFETCH(QString, control);
    QFETCH(bool, readsNumlevels);
    WindowFixture f;
    f.showAndActivate();
    loadGradient(f, QStringLiteral("night"));
    // Filled in for every row: a scheme that reads it must have " 7" after its caption, and the
    // others must not mention it.
    f.ui().numlevels->setText(QStringLiteral("7"));
    auto* option = f.window().findChild<QRadioButton*>(control);
    QVERIFY(option);
    option->setChecked(true);
    f.ui().Display->click();

    const QString target = f.path(QStringLiteral("night/kept.png"));
    QVERIFY(pressSave(f, target).shown);
    QCOMPARE(QImage(target).text(QStringLiteral("Colour scheme")),
             readsNumlevels ? option->text() + QStringLiteral(" 7") : option->text());
}

// The third row needs the first load as well, since its expected name is that of the earlier
// image.
void tst_PictureSave::dialogStartsAtTheImage_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("otherLoadedSincePass");
    QTest::newRow("an image loaded") << true << false;
    QTest::newRow("before any load") << false << false;
    QTest::newRow("another image loaded since the pass") << true << true;
}

void tst_PictureSave::dialogStartsAtTheImage()
{
    QFETCH(bool, loaded);
    QFETCH(bool, otherLoadedSincePass);
    WindowFixture f;
    f.showAndActivate();
    if (loaded)
        loadGradient(f, QStringLiteral("deep sky"));
    if (otherLoadedSincePass) {
        // Draws the first image, so the load that follows changes the loaded image but not the
        // pictured one.
        f.ui().Display->click();
        f.ui().Text1->setText(f.writeFile(QStringLiteral("vega.dat"), "1\t2\r\n"));
        f.ui().Loadbutton->click();
        // Makes sure the second load succeeded; after a failed one the row would prove nothing.
        QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK")));
    }
    // The name is the pictured image's, not the one loaded after it.
    const QString folder = loaded ? f.path(QStringLiteral("deep sky")) : QDir::currentPath();
    // Before any load there is no image to take a name or folder from, so the current directory
    // and "picture" are expected.
    const QString name = loaded ? QStringLiteral("orion.png") : QStringLiteral("picture.png");
    const DialogSeen seen = pressSave(f, QString());
    QVERIFY(seen.shown);
    QCOMPARE(seen.folder, QFileInfo(folder).absoluteFilePath());
    QCOMPARE(seen.selected, QStringList(QFileInfo(folder).absoluteFilePath() + QLatin1Char('/') + name));
}

void tst_PictureSave::dialogLeavesAnUnwritableFolder_data()
{
    QTest::addColumn<bool>("picturesFolder");          // the one user-dirs.dirs names exists
    QTest::addColumn<bool>("picturesFolderWritable");
    QTest::addColumn<QString>("startsIn");             // under the home folder
    QTest::newRow("to the pictures folder") << true << true << QStringLiteral("Shots");
    QTest::newRow("no pictures folder: home") << false << false << QString();
    QTest::newRow("a read-only pictures folder: home") << true << false << QString();
}

// Makes the image's folder read-only, points the home and configuration variables into the
// fixture, and looks at where the dialog starts. The pictures folder is expected if it can be
// written in, otherwise the home folder.
void tst_PictureSave::dialogLeavesAnUnwritableFolder()
{
    QFETCH(bool, picturesFolder);
    QFETCH(bool, picturesFolderWritable);
    QFETCH(QString, startsIn);
    WindowFixture f;
    f.showAndActivate();
    loadGradient(f, QStringLiteral("disc"));
    f.ui().Display->click();
    const QString home = f.path(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/.config")));
    // XDG desktops name the pictures folder in this file. Its $HOME stands for the variable of
    // that name, which is why HOME is redirected too.
    f.writeFile(QStringLiteral("home/.config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
    if (picturesFolder)
        QVERIFY(QDir().mkpath(home + QStringLiteral("/Shots")));
    const QByteArray homeBefore = qgetenv("HOME");
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    // Runs on every way out, a failed check included, and before the fixture is destroyed: later
    // tests get their environment back, and the folders can be emptied again. For a Shots folder
    // that was never made the call just fails.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", homeBefore);
        qputenv("XDG_CONFIG_HOME", configBefore);
        for (const QString& folder : {f.path(QStringLiteral("disc")), home + QStringLiteral("/Shots")})
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    // Everyone may list and enter such a folder, but nobody may write in it, its owner included.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                          | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(f.path(QStringLiteral("disc")), readOnly));
    // Temporary folders are normally closed to other users, so without this the switched user
    // could not even reach the folders below. The owner keeps the right to write.
    QVERIFY(QFile::setPermissions(f.path(QString()), readOnly | QFile::WriteOwner));
    if (picturesFolder && !picturesFolderWritable)
        QVERIFY(QFile::setPermissions(home + QStringLiteral("/Shots"), readOnly));
    // Lives outside the block, so the checks run after the user has been switched back.
    DialogSeen seen;
    {
        const OrdinaryUser user(home);
        seen = pressSave(f, QString());
    }
    const QString folder = startsIn.isEmpty() ? home : home + QLatin1Char('/') + startsIn;
    QVERIFY(seen.shown);
    QCOMPARE(seen.folder, folder);
    // The suggested name still comes from the image, although the folder does not.
    QCOMPARE(seen.selected, QStringList(folder + QStringLiteral("/orion.png")));
}

void tst_PictureSave::cancelledDialogWritesNothing()
{
    WindowFixture f;
    f.showAndActivate();
    loadGradient(f, QStringLiteral("night"));
    f.ui().Display->click();
    QVERIFY(pressSave(f, QString()).shown);
    QCOMPARE(entriesOf(f.path(QStringLiteral("night"))), QStringList(QStringLiteral("orion.dat")));
    // The status of the display pass is still there: a cancel counts neither as a save nor as a
    // failure.
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
}

// A pending filter disables the print button, and the shortcut must then do nothing. The picture
// is drawn first, so the lock is the only thing in the way.
void tst_PictureSave::lockedPrintLocksSave()
{
    WindowFixture f;
    f.showAndActivate();
    f.ui().Display->click();
    f.ui().Blur->click();
    f.ui().UseFilter->click();
    QVERIFY(!f.ui().PrintButton->isEnabled());
    // Given a real answer rather than a cancel, so a dialog that came up after all would go on to
    // save, and the next check would find the file.
    QVERIFY(!pressSave(f, f.path(QStringLiteral("locked.png"))).shown);
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("locked.png"))));
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void tst_PictureSave::failedSaveLeavesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("folder");  // what must hold the same entries afterwards
    // An empty `folder` stands for the fixture's own folder, which is compared in every row.
    QTest::newRow("parent is a regular file") << QStringLiteral("plain.txt/kept.png") << QString();
    QTest::newRow("a link to a file") << QStringLiteral("link.png") << QString();
    QTest::newRow("a link to nowhere") << QStringLiteral("dangling.png") << QString();
    QTest::newRow("a folder") << QStringLiteral("sub") << QStringLiteral("sub");
    QTest::newRow("a device") << QStringLiteral("/dev/null") << QString();
}

// Every target exists in some unsuitable form or lies below something that is not a folder. The
// save must report failure and change neither the listings nor the file behind the link.
void tst_PictureSave::failedSaveLeavesNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, folder);
    WindowFixture f;
    f.showAndActivate();
    f.ui().Display->click();
    f.writeFile(QStringLiteral("plain.txt"), "kept as it is");
    QDir().mkpath(f.path(QStringLiteral("sub")));
    QVERIFY(QFile::link(f.path(QStringLiteral("plain.txt")), f.path(QStringLiteral("link.png"))));
    QVERIFY(QFile::link(f.path(QStringLiteral("nowhere")), f.path(QStringLiteral("dangling.png"))));
    // Absolute targets such as /dev/null are used as they stand; the others lie in the fixture's
    // folder.
    const QString path = target.startsWith(QLatin1Char('/')) ? target : f.path(target);
    // Listed after the setup, so the links, the text file and the folder count as present
    // beforehand.
    const QStringList before = entriesOf(f.path(QString()));
    const QStringList inFolder = entriesOf(f.path(folder));

    // Calls the save directly, so no dialog can turn the path down first.
    f.window().pictureSave().saveTo(path);
    QVERIFY(statusShows(f.window(), QStringLiteral("SAVE FAILED")));
    QVERIFY(!f.ui().LStext->toolTip().isEmpty());
    QCOMPARE(entriesOf(f.path(QString())), before);
    QCOMPARE(entriesOf(f.path(folder)), inFolder);
    // The link to this file must not be written through, and the check below does the same for the
    // link whose target does not exist.
    QCOMPARE(fileBytes(f.path(QStringLiteral("plain.txt"))), QByteArray("kept as it is"));
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("nowhere"))));
}

void tst_PictureSave::unwritableFolderLeavesNothing()
{
    if (::geteuid() == 0)
        QSKIP("a folder without write permission is still writable for root");
    WindowFixture f;
    f.showAndActivate();
    const QString folder = f.path(QStringLiteral("read-only"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    f.window().pictureSave().saveTo(folder + QStringLiteral("/kept.png"));
    // Listed while the folder is still read-only; the permissions are then given back before the
    // checks, because a failed check returns at once and would leave a folder that cannot be
    // emptied.
    const QStringList left = entriesOf(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(statusShows(f.window(), QStringLiteral("SAVE FAILED")));
    QVERIFY(left.isEmpty());
}

void tst_PictureSave::existingFileIsReplacedWhole()
{
    WindowFixture f;
    f.showAndActivate();
    f.ui().Display->click();
    // These bytes are no image, so whatever loads from the path afterwards must come from the
    // save.
    const QString target = f.writeFile(QStringLiteral("kept.png"), QByteArray(100000, 'x'));
    f.window().pictureSave().saveTo(target);
    const QImage saved(target);
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), f.ui().Picture1->image().copy(0, 0, crescent::gridWidth, crescent::gridHeight));
    // A temporary file left behind would show up as a third entry.
    QCOMPARE(entriesOf(f.path(QString())), QStringList({"kept.png", "zlevel.ccd"}));
}

void tst_PictureSave::printButtonTellsOfSave()
{
    WindowFixture f;
    // The window is never shown here: the hint has to be in place once it is built.
    QVERIFY(f.ui().PrintButton->toolTip().contains(QStringLiteral("Ctrl+S")));
}

QTEST_MAIN(tst_PictureSave)
#include "tst_picturesave.moc"
