/*
 * Passes one on/off flag to held widgets and actions through the changed signal.
 */
#include "ui/previewlock.h"

#include <QAction>
#include <QWidget>

void PreviewLock::set(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    emit changed(on);
}

void PreviewLock::hold(QWidget& control)
{
    // As context object, the control ends this connection when destroyed, so the captured
    // reference never dangles.
    connect(this, &PreviewLock::changed, &control, [&control](bool on) { control.setEnabled(!on); });
}

void PreviewLock::hold(QAction& command)
{
    connect(this, &PreviewLock::changed, &command, [&command](bool on) { command.setEnabled(!on); });
}
