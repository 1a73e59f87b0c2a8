/*
 * Passes the magnification through the file, with the caller's zoomfac, held by reference, as the
 * fallback. A failed write sets unwritten_, and until a later write succeeds both readers leave
 * the file alone and use zoomfac.
 */
#include "zoom/magnificationstore.h"

#include "core/zlevelfile.h"
#include "ui/statusline.h"
#include "zoom/magnification.h"

namespace crescent {

bool MagnificationStore::write(float magnification)
{
    if (writeZlevel(magnification)) {
        // The file is current again, so reads return to it. zoomfac_ is not touched here; it takes
        // the new value at the next readIntoZoomfac().
        unwritten_ = false;
        return true;
    }
    zoomfac_ = clampMagnification(magnification);
    unwritten_ = true;
    status_.show(QStringLiteral("ZOOM FILE NOT WRITTEN"),
                 QStringLiteral("zlevel.ccd cannot be written here; the magnification is kept in memory."));
    return false;
}

void MagnificationStore::readIntoZoomfac()
{
    if (unwritten_)
        return;  // the file is stale; zoomfac holds the magnification
    const auto magnification = readZlevel();
    if (magnification && isMagnification(*magnification)) {
        zoomfac_ = *magnification;
        return;
    }
    status_.show(QStringLiteral("ZOOM FILE UNUSABLE"),
                 QStringLiteral("zlevel.ccd is missing or holds no magnification of 1 to 10; the magnification is kept in memory."));
}

float MagnificationStore::forDialog()
{
    if (unwritten_)
        return clampMagnification(zoomfac_);
    const auto fromFile = readZlevel();
    if (fromFile && isMagnification(*fromFile))
        return *fromFile;
    status_.show(QStringLiteral("ZOOM FILE UNUSABLE"));
    // Only the returned value is clamped; zoomfac_ itself stays as it was.
    return clampMagnification(zoomfac_);
}

}  // namespace crescent
