#include "ui/volumes.h"

#include <QByteArrayList>

#include <algorithm>

namespace crescent {

namespace {

bool isUnder(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

bool isUserVolume(const QString& mountPoint, const QByteArray& fileSystemType)
{
    if (mountPoint == QLatin1String("/"))
        return true;  // whatever it is, even a container's overlay, it holds the user's files
    static const QByteArrayList pseudoTypes = {
        "proc", "sysfs", "cgroup", "cgroup2", "devtmpfs", "devpts", "tmpfs", "ramfs", "overlay", "squashfs",
        "securityfs", "debugfs", "tracefs", "configfs", "fusectl", "pstore", "bpf", "mqueue", "hugetlbfs",
        "autofs", "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
    if (pseudoTypes.contains(fileSystemType))
        return mountPoint == QLatin1String("/tmp") && fileSystemType == "tmpfs";
    // Removable media are mounted under /run/media on some systems; the rest of these
    // folders belong to the system, and files bound into a container sit under /etc.
    if (isUnder(mountPoint, QStringLiteral("/run/media")))
        return true;
    static const QStringList systemFolders = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                              QStringLiteral("/run"),  QStringLiteral("/etc"), QStringLiteral("/snap"),
                                              QStringLiteral("/boot"), QStringLiteral("/var/lib/docker")};
    for (const QString& folder : systemFolders)
        if (isUnder(mountPoint, folder))
            return false;
    return true;
}

QStringList offeredRoots(const QStringList& userVolumeRoots, const QStringList& keptRoots)
{
    QStringList roots = userVolumeRoots;
    for (const QString& kept : keptRoots)
        if (!kept.isEmpty())
            roots << kept;
    roots << QStringLiteral("/");
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    return roots;
}

}  // namespace crescent
