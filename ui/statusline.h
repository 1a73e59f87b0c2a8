#pragma once
// The status line LStext: one message at a time, each printed on a cleared line. A message
// may carry a longer explanation in the line's tooltip; the next message drops it. Each
// message, and the clear, is told to assistive technology, so a screen reader reads it out.

#include "ui/picturesurface.h"

#include <QString>

class StatusLine {
public:
    explicit StatusLine(PictureSurface& line) : line_(line) {}

    void show(const QString& text)
    {
        line_.setToolTip(QString());
        line_.cls();
        line_.print(text);
        line_.announceText();
    }
    void show(const QString& text, const QString& explanation)
    {
        show(text);
        line_.setToolTip(explanation);
    }
    void clear()
    {
        line_.cls();
        line_.announceText();
    }
    // Progress written after the message, as the filter passes print their stars.
    void append(const QString& text) { line_.print(text, false); }

private:
    PictureSurface& line_;
};
