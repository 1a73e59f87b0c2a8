#pragma once
// A label that keeps the mouse to itself: a click on a caption is not a click on the
// window background.

#include <QLabel>
#include <QMouseEvent>

class Caption : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};
