/*
 * Gives Qt's accessibility layer an interface for picture surfaces. Once the factory is installed,
 * Qt calls it with an object, and the interface it returns reads role and text from the live
 * surface at each query. Nothing is cached here, so an answer follows what is printed at that
 * moment.
 */
#include "ui/surfaceaccessible.h"

#include "ui/picturesurface.h"

#include <QAccessibleWidget>

namespace {

class SurfaceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SurfaceAccessible(PictureSurface* surface) : QAccessibleWidget(surface) {}

    // Asked each time: the role may be given after the interface was first made.
    QAccessible::Role role() const override { return surface()->accessibleRole(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the text interface is a second base at its own address, which the void
        // pointer could not recover.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(type);
    }

    // The printed text, read only: no selection, the caret at its start.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        // Offsets are start and one past the end, while mid() takes a length: 1 and 4 on "hello"
        // give "ell".
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return QString();
    }

private:
    // The downcast holds because the constructor accepts nothing but a PictureSurface.
    const PictureSurface* surface() const { return static_cast<const PictureSurface*>(widget()); }
    QString shown() const { return surface()->shownText(); }
};

QAccessibleInterface* surfaceFactory(const QString& className, QObject* object)
{
    // Qt also tries the names of base classes, so a subclass of PictureSurface is matched here
    // too; null leaves the object to other factories.
    if (className == QLatin1String("PictureSurface"))
        if (auto* surface = qobject_cast<PictureSurface*>(object))
            return new SurfaceAccessible(surface);
    return nullptr;
}

}  // namespace

void installSurfaceAccessibility()
{
    // A static's initialiser runs once, so later calls install nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(surfaceFactory);
        return true;
    }();
    (void)installed;
}
