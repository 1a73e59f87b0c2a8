#pragma once
// Which mounted volumes the drive list offers: those a user would pick a file from.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace crescent {

// The root, home, removable and network volumes are offered; the kernel's pseudo file
// systems, memory-backed scratch areas, container and snap internals are not.
bool isUserVolume(const QString& mountPoint, const QByteArray& fileSystemType);

// The drive list's entries, sorted, each once: the user volumes' roots, the roots of the
// volumes holding the home and current folders where they are known, and always "/", under
// which every file lies, so a system that lists no mounts (a chroot) still offers one.
QStringList offeredRoots(const QStringList& userVolumeRoots, const QStringList& keptRoots);

}  // namespace crescent
