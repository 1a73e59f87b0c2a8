#pragma once
#include <QIcon>
#include <QImage>

// The window icon: a 32 x 32, 16-colour crescent moon.
QImage crescentIconImage();
QIcon crescentIcon();

// The same drawing made at `size` pixels square from its shapes, edges smoothed, for the
// installed icons; at 32 it is the window icon's drawing itself.
QImage crescentIconImage(int size);
