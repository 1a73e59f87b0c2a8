#pragma once
// Which mounted volumes the drive list offers: those a user would pick a file from.

#include <QByteArray>
#include <QString>

namespace crescent {

// The root, home, removable and network volumes are offered; the kernel's pseudo file
// systems, memory-backed scratch areas, container and snap internals are not.
bool isUserVolume(const QString& mountPoint, const QByteArray& fileSystemType);

}  // namespace crescent
