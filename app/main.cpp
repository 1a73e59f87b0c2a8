#include "app/application.h"
#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    crescent::setUpApplication();
    MainWindow form1;
    form1.show();
    return app.exec();
}
