#pragma once
// Whether a filter preview is pending: while it is, the controls and the keyboard commands
// that could change the image, the filter output, the display settings or the filter choice
// are disabled, until the preview is kept or dropped. The one place that knows it: the filter
// commands set it, everything else reads it or is held by it.

#include <QObject>

class QAction;
class QWidget;

class PreviewLock : public QObject {
    Q_OBJECT
public:
    bool isOn() const { return on_; }
    void set(bool on);

    // Disabled while the lock is on, enabled again when it goes off; in the order held.
    void hold(QWidget& control);
    void hold(QAction& command);

signals:
    void changed(bool on);

private:
    bool on_ = false;
};
