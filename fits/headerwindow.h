#pragma once
// "Crescent Header - <file name>": the header of the FITS HDU shown, one 80-character card
// a line in a fixed-width font, selectable but not editable, with a find box (Enter or F3
// finds the next match, case aside, going round past the last). It shows what it is given:
// the main window hands it each frame's header as the frame is shown.

#include <QString>
#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace crescent {

class HeaderWindow : public QWidget {
    Q_OBJECT
public:
    explicit HeaderWindow(QWidget* parent = nullptr);

public slots:
    // `cards` as the file keeps them, 80 characters each without line ends, empty when the
    // image shown is not a FITS frame; the caption names the last part of `fileName`.
    void showHeader(const QString& fileName, const std::string& cards);
    void findNext();
    // Shows the window, or brings it forward when it is already open.
    void open();

private:
    QPlainTextEdit* cards_;
    QLineEdit* findBox_;
    QLabel* findResult_;
};

}  // namespace crescent
