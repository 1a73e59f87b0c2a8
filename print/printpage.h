#pragma once
// The print page, CCDPrint: a window that is never shown. Every display pass draws on its
// persistent surface, and printing sends that drawing.

#include <QWidget>

class PictureSurface;

class PrintPage : public QWidget {
    Q_OBJECT
public:
    PrintPage();
    PictureSurface& surface() { return *surface_; }

    // Outer size 5535 x 3330 twips less the frame: the drawing area in pixels.
    static constexpr QSize drawingSize{361, 192};

private:
    PictureSurface* surface_;
};
