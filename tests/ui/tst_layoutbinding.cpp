// A window whose layout lacks a control the program binds to stops at start-up, in every
// build, with a message naming the control. The stop is seen from a child process.
#include "ui/form1controls.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

namespace {
constexpr const char* bindEmptyForm = "--bind-empty-form";
}

class tst_LayoutBinding : public QObject {
    Q_OBJECT
private slots:
    void missingControlStopsStartUp()
    {
        QProcess child;
        child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(bindEmptyForm)});
        QVERIFY(child.waitForFinished(30000));
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        const QByteArray message = child.readAllStandardError();
        QVERIFY2(message.contains("Form1: the layout has no control Drive1"), message.constData());
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], bindEmptyForm) == 0) {
        QWidget form;
        form.setObjectName(QStringLiteral("Form1"));
        findForm1Controls(form);
        return 0;  // not reached: binding an empty form stops the program
    }
    tst_LayoutBinding test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layoutbinding.moc"
