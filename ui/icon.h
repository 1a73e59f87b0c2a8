#pragma once
#include <QIcon>
#include <QImage>

// The window icon: a 32 x 32, 16-colour crescent moon.
QImage crescentIconImage();
QIcon crescentIcon();
