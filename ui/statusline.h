#pragma once
// The status line LStext: one message at a time, each printed on a cleared line. A message
// may carry a longer explanation in the line's tooltip; the next message drops it. Each
// message, and the clear, is told to assistive technology, so a screen reader reads it out.
// The facts of the FITS frame shown, while there is one, follow any explanation in the
// tooltip and are the line's accessible description.

#include "ui/picturesurface.h"

#include <QString>

class StatusLine {
public:
    explicit StatusLine(PictureSurface& line) : line_(line), description_(line.accessibleDescription()) {}

    void show(const QString& text)
    {
        explanation_.clear();
        describe();
        line_.cls();
        line_.print(text);
        line_.announceText();
    }
    void show(const QString& text, const QString& explanation)
    {
        show(text);
        explanation_ = explanation;
        describe();
    }
    void clear()
    {
        line_.cls();
        line_.announceText();
    }
    // Progress written after the message, as the filter passes print their stars.
    void append(const QString& text) { line_.print(text, false); }
    // What is shown, empty when no FITS frame is.
    void showFacts(const QString& facts)
    {
        facts_ = facts;
        describe();
    }

private:
    void describe()
    {
        const QString between = explanation_.isEmpty() || facts_.isEmpty() ? QString() : QStringLiteral("\n\n");
        line_.setToolTip(explanation_ + between + facts_);
        line_.setAccessibleDescription(facts_.isEmpty() ? description_ : facts_);
    }

    PictureSurface& line_;
    QString description_;  // the line's own, while no frame is shown
    QString explanation_;
    QString facts_;
};
