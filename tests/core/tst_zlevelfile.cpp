// The magnification file: its bytes, reading it back whatever it holds, and what stands in
// its place: a link, a pipe, a device, a directory.
#include "core/zlevelfile.h"

#include "occupants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

using namespace crescent;

namespace {

// Tells unblocked() how to free a stuck call: a reader needs the pipe's writing end closed, a
// writer needs a reading end kept open.
enum class Access { Reads, Writes };

// Runs `call`, which reads or writes the file at `path`; if it is still held after a generous
// wait, a pipe there is opened from both ends to set it free, and the call counts as blocked.
// A writer's far end stays open until it is done, so its write finds a reader.
template <typename T>
T unblocked(const QString& path, Access access, bool& blocked, std::function<T()> call)
{
    // The task carries the call's result, or an exception it throws, from the worker thread to the
    // future.
    std::packaged_task<T()> task(std::move(call));
    // The future has to be taken before the task is moved into the thread.
    std::future<T> result = task.get_future();
    std::thread worker(std::move(task));
    blocked = result.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    int release = -1;
    // Opening a pipe for reading and writing supplies both ends at once, which lets go a call
    // waiting in open() for its other end. O_NONBLOCK keeps this thread from being held in turn.
    if (blocked)
        release = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    if (release >= 0 && access == Access::Reads)
        ::close(std::exchange(release, -1));  // the reader then meets the end of the pipe
    worker.join();
    // For a writer the descriptor is closed only after the join; closing it earlier could leave
    // the write without a reader, which raises SIGPIPE and would end the test program.
    if (release >= 0)
        ::close(release);
    return result.get();
}

QStringList entries(const QString& folder)
{
    // Hidden and System bring in dot files, pipes and dangling links, so a leftover temporary file
    // cannot go unnoticed. Sorting by name lets the result be compared with a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray bytesAt(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one, so compare the result only with
    // content that is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class tst_ZlevelFile : public QObject {
    Q_OBJECT
private slots:
    void writesOneLine();
    void reads_data();
    void reads();
    void unreadable();
    void writesNeverThroughWhatStandsThere_data();
    void writesNeverThroughWhatStandsThere();
    void readOnlyFolderWritesNothing();
    void readsOnlyPlainFiles_data();
    void readsOnlyPlainFiles();

private:
    // Shared by writesOneLine, reads and unreadable; the tests that place an occupant make a fresh
    // folder for each row.
    QTemporaryDir dir_;
};

void tst_ZlevelFile::writesOneLine()
{
    const std::string path = dir_.filePath("zlevel.ccd").toStdString();
    // The first number has the longer text, so a second write that did not cut the old content
    // would leave some of it behind.
    QVERIFY(writeZlevel(2.5f, path));
    QVERIFY(writeZlevel(1.0f, path));  // replaced whole, not appended
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are a blank, the digit 1, a blank, CR and LF.
    QCOMPARE(file.readAll(), QByteArray::fromHex("2031200d0a"));
    // A missing folder is reported as a failure.
    QVERIFY(!writeZlevel(1.0f, dir_.filePath("missing/zlevel.ccd").toStdString()));
}

void tst_ZlevelFile::reads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("hasNumber");
    QTest::addColumn<float>("value");
    QTest::newRow("written form") << QByteArray(" 2.5 \r\n") << true << 2.5f;
    QTest::newRow("no blanks") << QByteArray("3") << true << 3.0f;
    QTest::newRow("comma ends") << QByteArray(" 4,5") << true << 4.0f;
    // The reader does not judge whether a magnification is usable; limiting it is left to whoever
    // asks for the number.
    QTest::newRow("out of range is still a number") << QByteArray(" 999 \r\n") << true << 999.0f;
    QTest::newRow("plus sign") << QByteArray("+7") << true << 7.0f;
    // The blank after the 6 ends the number, so the tail does not matter here, while in "2x" the
    // junk touches the digit and spoils it.
    QTest::newRow("number, then a long tail") << QByteArray(" 6 ") + QByteArray(int(zlevelReadLimit) * 2, 'x') << true << 6.0f;
    QTest::newRow("empty") << QByteArray() << false << 0.0f;
    QTest::newRow("blanks only") << QByteArray("   \r\n") << false << 0.0f;
    QTest::newRow("text") << QByteArray("abc") << false << 0.0f;
    QTest::newRow("number then junk") << QByteArray("2x") << false << 0.0f;
    QTest::newRow("two signs") << QByteArray("+-2") << false << 0.0f;
    // 1e40 fits a double but lies above the largest float, about 3.4e38, so a check in double
    // precision alone would let it through.
    QTest::newRow("beyond single precision") << QByteArray("1e40") << false << 0.0f;
    QTest::newRow("beyond double precision") << QByteArray("1e400") << false << 0.0f;
    // Underflow is treated differently from overflow: a number too small to hold is still a number
    // and reads as 0, while one too large counts as none.
    QTest::newRow("too small for a double") << QByteArray("3e-888") << true << 0.0f;
    QTest::newRow("too small, point without digits after") << QByteArray("30.E-615") << true << 0.0f;
    QTest::newRow("too small, long digits and a bare point") << QByteArray("224360446306006037.e-452") << true << 0.0f;
    QTest::newRow("too small, negative") << QByteArray("-7.e-400 ") << true << 0.0f;
    QTest::newRow("too small, point first") << QByteArray(".5e-400") << true << 0.0f;
    QTest::newRow("point without digits after") << QByteArray("30.E1") << true << 300.0f;
    QTest::newRow("too large, point without digits after") << QByteArray("30.E615") << false << 0.0f;
    // The blanks fill the limit exactly, so the 2 is the first byte beyond it.
    QTest::newRow("number past the first bytes") << QByteArray(int(zlevelReadLimit), ' ') + "2" << false << 0.0f;
    // The 2 is the last byte inside the limit and the 5 falls outside; the result must be no
    // number rather than a wrong 2.
    QTest::newRow("number cut by the limit") << QByteArray(int(zlevelReadLimit) - 1, ' ') + "25 " << false << 0.0f;
}

void tst_ZlevelFile::reads()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, hasNumber);
    QFETCH(float, value);
    QFile file(dir_.filePath("read.ccd"));
    // Every row reuses this file, so it is emptied first; otherwise a short content would keep the
    // end of a longer one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    const auto read = readZlevel(file.fileName().toStdString());
    QCOMPARE(read.has_value(), hasNumber);
    // Rows without a number hold 0 only as a filler, which is not compared.
    if (hasNumber)
        QCOMPARE(*read, value);
}

void tst_ZlevelFile::unreadable()
{
    QVERIFY(!readZlevel(dir_.filePath("does-not-exist").toStdString()));
    QVERIFY(!readZlevel(dir_.path().toStdString()));  // a directory
}

void tst_ZlevelFile::writesNeverThroughWhatStandsThere_data()
{
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<bool>("written");
    // Comparing the whole listing also shows that no temporary file stays behind and that a
    // dangling link's target was not created.
    QTest::addColumn<QStringList>("left");  // everything in the folder afterwards
    QTest::newRow("nothing") << Occupant::Nothing << true << QStringList{"zlevel.ccd"};
    QTest::newRow("plain file") << Occupant::PlainFile << true << QStringList{"zlevel.ccd"};
    QTest::newRow("link to a file") << Occupant::LinkToFile << true << QStringList{"other.txt", "zlevel.ccd"};
    QTest::newRow("dangling link") << Occupant::DanglingLink << true << QStringList{"zlevel.ccd"};
    QTest::newRow("link to a directory") << Occupant::LinkToDirectory << true << QStringList{"night2", "zlevel.ccd"};
    QTest::newRow("link to a device") << Occupant::LinkToDevice << true << QStringList{"zlevel.ccd"};
    QTest::newRow("pipe") << Occupant::Pipe << true << QStringList{"zlevel.ccd"};
    // A directory is the one occupant that is not replaced: the write must fail and leave it
    // empty.
    QTest::newRow("directory") << Occupant::Directory << false << QStringList{"zlevel.ccd"};
}

void tst_ZlevelFile::writesNeverThroughWhatStandsThere()
{
    QFETCH(Occupant, occupant);
    QFETCH(bool, written);
    QFETCH(QStringList, left);
    QTemporaryDir dir;
    const QByteArray kept("keep me\n");
    place(dir.path(), "zlevel.ccd", occupant, kept);
    const QString name = dir.filePath("zlevel.ccd");

    bool blocked = false;
    // The template argument is spelled out because a lambda does not let the compiler deduce T
    // from std::function.
    QCOMPARE(unblocked<bool>(name, Access::Writes, blocked, [&] { return writeZlevel(1.0f, name.toStdString()); }), written);
    QVERIFY(!blocked);
    QCOMPARE(entries(dir.path()), left);
    const QFileInfo info(name);
    if (written) {
        // isFile() follows links, so a link to a plain file would pass it; isSymLink() shows that
        // the link itself was replaced.
        QVERIFY(info.isFile() && !info.isSymLink());
        QCOMPARE(bytesAt(name), QByteArray::fromHex("2031200d0a"));
    } else {
        QVERIFY(info.isDir());
        QVERIFY(entries(name).isEmpty());
    }
    // What a link pointed at is untouched.
    if (occupant == Occupant::LinkToFile)
        QCOMPARE(bytesAt(dir.filePath("other.txt")), kept);
    // A write that followed the link could have left a file inside the directory.
    if (occupant == Occupant::LinkToDirectory)
        QVERIFY(entries(dir.filePath("night2")).isEmpty());
}

void tst_ZlevelFile::readOnlyFolderWritesNothing()
{
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders, so there is no failure to see");
    QTemporaryDir dir;
    place(dir.path(), "zlevel.ccd", Occupant::PlainFile, " 2.5 \r\n");
    // Only the folder loses its write permission. Entries can then be neither added nor replaced,
    // though overwriting the existing file in place might still work.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool written = writeZlevel(1.0f, dir.filePath("zlevel.ccd").toStdString());
    // The permission comes back before any check, because a failing QVERIFY returns at once and
    // QTemporaryDir could then not delete the folder's content.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!written);
    QCOMPARE(entries(dir.path()), QStringList{"zlevel.ccd"});
    // The failed write must leave the old number whole.
    QCOMPARE(bytesAt(dir.filePath("zlevel.ccd")), QByteArray(" 2.5 \r\n"));
}

void tst_ZlevelFile::readsOnlyPlainFiles_data()
{
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<bool>("hasNumber");
    QTest::newRow("nothing") << Occupant::Nothing << false;
    QTest::newRow("plain file") << Occupant::PlainFile << true;
    // Reading follows a link to a plain file, whereas writing replaces the link.
    QTest::newRow("link to a file") << Occupant::LinkToFile << true;
    QTest::newRow("dangling link") << Occupant::DanglingLink << false;
    QTest::newRow("link to a directory") << Occupant::LinkToDirectory << false;
    QTest::newRow("link to a device") << Occupant::LinkToDevice << false;
    QTest::newRow("pipe") << Occupant::Pipe << false;
    QTest::newRow("directory") << Occupant::Directory << false;
}

void tst_ZlevelFile::readsOnlyPlainFiles()
{
    QFETCH(Occupant, occupant);
    QFETCH(bool, hasNumber);
    QTemporaryDir dir;
    place(dir.path(), "zlevel.ccd", occupant, " 2.5 \r\n");
    const QString name = dir.filePath("zlevel.ccd");

    bool blocked = false;
    // Opening a pipe for reading normally waits for a writer, and none exists here, so a plain
    // open would hang the test.
    const auto read = unblocked<std::optional<float>>(name, Access::Reads, blocked, [&] { return readZlevel(name.toStdString()); });
    QVERIFY(!blocked);
    QCOMPARE(read.has_value(), hasNumber);
    if (hasNumber)
        QCOMPARE(*read, 2.5f);
}

QTEST_APPLESS_MAIN(tst_ZlevelFile)
#include "tst_zlevelfile.moc"
