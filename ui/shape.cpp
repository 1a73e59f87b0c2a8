/*
 * Paints a black-outlined, filled panel over the widget's whole area, with smoothed edges only
 * when its corners are rounded.
 */
#include "ui/shape.h"

#include <QPainter>

Shape::Shape(Form form, QColor fill, QWidget* parent) : QWidget(parent), form_(form), fill_(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, form_ == Form::RoundedRectangle);
    painter.setPen(QColor(0, 0, 0));
    painter.setBrush(fill_);
    // The pen straddles its path, so half a pixel in keeps the outline inside the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (form_ == Form::RoundedRectangle) {
        // A 100 by 40 panel gets a radius of 5.
        const double radius = std::min(width(), height()) / 8.0;
        painter.drawRoundedRect(area, radius, radius);
    } else {
        painter.drawRect(area);
    }
}
