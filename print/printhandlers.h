#pragma once
// The Print button: sends the print page, as the last display pass drew it.

#include <QObject>

class PrintPage;
class QPushButton;
class StatusLine;

namespace crescent {

class PrintHandlers : public QObject {
    Q_OBJECT
public:
    PrintHandlers(QPushButton* PrintButton, PrintPage& page, StatusLine& status);

    void onPrintButtonClick();

private:
    PrintPage& page_;
    StatusLine& status_;
    bool printing_ = false;
};

}  // namespace crescent
