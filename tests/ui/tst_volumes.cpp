// Which mounted volumes the drive list offers.
#include "ui/filelists.h"
#include "ui/volumes.h"

#include <QDir>
#include <QStorageInfo>
#include <QTest>

using namespace crescent;

// The first two tests feed tables to functions that work only on what they are given, so they do
// not depend on the machine. The last one builds the real drive list and compares it with what Qt
// reports for the machine it runs on.
class tst_Volumes : public QObject {
    Q_OBJECT
private slots:
    void userVolumesOnly_data();
    void userVolumesOnly();
    void offeredRoots_data();
    void offeredRoots();
    void homeVolumeIsOffered();
};

void tst_Volumes::userVolumesOnly_data()
{
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("offered");
    QTest::newRow("root") << "/" << QByteArray("ext4") << true;
    // The type alone does not decide: overlay is offered as the root here but refused below inside
    // docker's folders.
    QTest::newRow("container root") << "/" << QByteArray("overlay") << true;
    QTest::newRow("home") << "/home" << QByteArray("btrfs") << true;
    QTest::newRow("USB stick") << "/media/ann/STICK" << QByteArray("vfat") << true;
    QTest::newRow("USB disk under /run/media") << "/run/media/ann/DISK" << QByteArray("exfat") << true;
    QTest::newRow("NFS share") << "/mnt/archive" << QByteArray("nfs4") << true;
    QTest::newRow("SMB share") << "/srv/observatory" << QByteArray("cifs") << true;
    QTest::newRow("sshfs") << "/home/ann/remote" << QByteArray("fuse.sshfs") << true;
    // The same holds for tmpfs, offered at /tmp but refused at /run, /run/user/1000 and /dev/shm.
    QTest::newRow("/tmp in memory") << "/tmp" << QByteArray("tmpfs") << true;
    QTest::newRow("proc") << "/proc" << QByteArray("proc") << false;
    QTest::newRow("sys") << "/sys" << QByteArray("sysfs") << false;
    QTest::newRow("cgroup") << "/sys/fs/cgroup" << QByteArray("cgroup2") << false;
    QTest::newRow("run") << "/run" << QByteArray("tmpfs") << false;
    QTest::newRow("user runtime") << "/run/user/1000" << QByteArray("tmpfs") << false;
    QTest::newRow("shared memory") << "/dev/shm" << QByteArray("tmpfs") << false;
    QTest::newRow("devtmpfs") << "/dev" << QByteArray("devtmpfs") << false;
    QTest::newRow("overlay inside docker") << "/var/lib/docker/overlay2/abc/merged" << QByteArray("overlay") << false;
    QTest::newRow("snap") << "/snap/core22/1033" << QByteArray("squashfs") << false;
    // An ordinary disk type, refused for its place. The function sees only the two values, so it
    // has to judge by the path.
    QTest::newRow("file bound into a container") << "/etc/hosts" << QByteArray("ext4") << false;
    QTest::newRow("EFI partition") << "/boot/efi" << QByteArray("vfat") << false;
    QTest::newRow("bpf") << "/sys/fs/bpf" << QByteArray("bpf") << false;
}

void tst_Volumes::userVolumesOnly()
{
    QFETCH(QString, mountPoint);
    QFETCH(QByteArray, type);
    // QTEST fetches the expected value from the named column itself, which is why only the inputs
    // are fetched above.
    QTEST(isUserVolume(mountPoint, type), "offered");
}

void tst_Volumes::offeredRoots_data()
{
    QTest::addColumn<QStringList>("userVolumes");
    QTest::addColumn<QStringList>("kept");  // the home and current folders' volumes, empty when not found
    QTest::addColumn<QStringList>("offered");
    // The root comes first, then the rest in order of path, not in the order given. /home appears
    // three times in the input and once in the result.
    QTest::newRow("desktop") << QStringList{"/", "/media/ann/STICK", "/home"} << QStringList{"/home", "/home"}
                             << QStringList{"/", "/home", "/media/ann/STICK"};
    // The root is offered even when nothing was found, and the empty entries are dropped instead
    // of becoming blank lines in the list.
    QTest::newRow("chroot: no mount found") << QStringList{} << QStringList{"", ""} << QStringList{"/"};
    QTest::newRow("no mount list, home found") << QStringList{} << QStringList{"/home", ""} << QStringList{"/", "/home"};
    // The share is missing from the user volumes and is added because the current folder lies on
    // it.
    QTest::newRow("current folder on a share") << QStringList{"/"} << QStringList{"/", "/mnt/archive"}
                                               << QStringList{"/", "/mnt/archive"};
}

void tst_Volumes::offeredRoots()
{
    QFETCH(QStringList, userVolumes);
    QFETCH(QStringList, kept);
    // The namespace is needed although the file uses it: inside this slot the plain name means the
    // slot itself.
    QTEST(crescent::offeredRoots(userVolumes, kept), "offered");
}

void tst_Volumes::homeVolumeIsOffered()
{
    DriveList drives;
    // findText gives -1 when the entry is missing. The expected root is asked from the system, so
    // no path is fixed here.
    QVERIFY(drives.findText(QStorageInfo(QDir::homePath()).rootPath()) >= 0);
    // The drive selected at first is that of the current folder, which may differ from the home
    // folder's.
    QCOMPARE(drives.drive(), QStorageInfo(QDir::currentPath()).rootPath());
}

QTEST_MAIN(tst_Volumes)
#include "tst_volumes.moc"
