#pragma once
// What a screen reader says for each control: a name saying what it is and, where its value
// needs words, a description. Captions stay as laid out; this only adds to them.

class QWidget;

// Gives the controls of a built window (Form1 or CCDZoom, by its objectName) their
// accessible names and descriptions, and the picture areas their roles.
void applyAccessibleNames(QWidget& window);
