// Dir1 through the real window: it lists directories and links to them, nothing else, and
// opens what it lists, whatever bytes the name holds.
#include "occupants.h"
#include "windowfixture.h"

#include "ui/filelists.h"
#include "ui/filenames.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The subdirectories Dir1 shows for `folder`: the entries that open a child of it.
QStringList childrenShown(const DirList& list, const QString& folder)
{
    // Dir1 can also hold entries whose paths are not children of the folder, so the parent path
    // decides. It is compared as text, so `folder` must be spelled the way the list spells it. The
    // text is trimmed because only the name matters, not any spacing round it.
    QStringList names;
    for (int i = 0; i < list.count(); ++i) {
        const QString path = list.item(i)->data(Qt::UserRole).toString();
        if (QFileInfo(path).path() == folder)
            names << list.item(i)->text().trimmed();
    }
    return names;
}

}  // namespace

class tst_DirList : public QObject {
    Q_OBJECT
private slots:
    void listsDirectoriesOnly_data();
    void listsDirectoriesOnly();
    void opensNameThatIsNotUtf8();
};

void tst_DirList::listsDirectoriesOnly_data()
{
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<bool>("listed");
    QTest::newRow("directory") << Occupant::Directory << true;
    QTest::newRow("link to a directory") << Occupant::LinkToDirectory << true;
    QTest::newRow("link to a device") << Occupant::LinkToDevice << false;
    QTest::newRow("link to a file") << Occupant::LinkToFile << false;
    QTest::newRow("dangling link") << Occupant::DanglingLink << false;
    QTest::newRow("pipe") << Occupant::Pipe << false;
    QTest::newRow("plain file") << Occupant::PlainFile << false;
}

// Puts one occupant named "entry" into an empty folder and compares the children shown with the
// expected names, order included. The occupant must exist before setPath, which is when the list
// is asked to read the folder.
void tst_DirList::listsDirectoriesOnly()
{
    QFETCH(Occupant, occupant);
    QFETCH(bool, listed);
    WindowFixture f;
    QTemporaryDir dir;
    place(dir.path(), "entry", occupant);
    // The temporary path may itself run through a link; the canonical form keeps the comparison in
    // childrenShown from failing for that reason.
    const QString folder = QDir(dir.path()).canonicalPath();
    f.ui().Dir1->setPath(folder);
    QStringList expected = listed ? QStringList{"entry"} : QStringList{};
    if (occupant == Occupant::LinkToDirectory)
        expected.append("night2");  // what the link leads to is there too
    QCOMPARE(childrenShown(*f.ui().Dir1, folder), expected);
}

void tst_DirList::opensNameThatIsNotUtf8()
{
    WindowFixture f;
    f.showAndActivate();
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    // The byte 0xff occurs in no valid UTF-8 text, so this name cannot be written as an ordinary
    // string. That is why the directory and its file are made with POSIX calls on bytes.
    const QByteArray bytes = crescent::bytesOfName(folder) + "/night\xff";
    QCOMPARE(::mkdir(bytes.constData(), 0755), 0);
    // If open fails it returns -1, and close(-1) fails too, so the one comparison covers both
    // calls.
    QCOMPARE(::close(::open((bytes + "/m31.dat").constData(), O_WRONLY | O_CREAT, 0644)), 0);

    DirList& list = *f.ui().Dir1;
    list.setPath(folder);
    const QList<QListWidgetItem*> items = list.findItems("night", Qt::MatchContains);
    QCOMPARE(items.size(), 1);
    emit list.itemDoubleClicked(items[0]);
    // Both results are copied out before the clean-up and compared after it: a failing QCOMPARE
    // returns at once and would leave the directory behind.
    const QByteArray opened = crescent::bytesOfName(list.path());
    const QStringList files = f.ui().File1->count() == 1 ? QStringList{f.ui().File1->item(0)->text()} : QStringList{};
    // QTemporaryDir cannot remove a name that is not UTF-8.
    ::unlink((bytes + "/m31.dat").constData());
    ::rmdir(bytes.constData());
    QCOMPARE(opened, bytes);
    QCOMPARE(files, QStringList{"m31.dat"});
}

QTEST_MAIN(tst_DirList)
#include "tst_dirlist.moc"
