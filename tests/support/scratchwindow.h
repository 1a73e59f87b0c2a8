#pragma once
// A main window started in a fresh temporary directory, as the program starts: the
// current directory is where zlevel.ccd lands. Shared by the tests and the benchmarks.

#include "app/application.h"
#include "app/mainwindow.h"
#include "display/displayhandlers.h"
#include "display/schemehandlers.h"
#include "filters/filterhandlers.h"
#include "print/printhandlers.h"
#include "range/rangehandlers.h"
#include "pointer/readouthandlers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class ScratchWindow {
public:
    ScratchWindow()
    {
        crescent::setUpApplication();
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        window_ = std::make_unique<MainWindow>();
    }
    ~ScratchWindow()
    {
        window_.reset();
        QDir::setCurrent(previous_);
    }
    ScratchWindow(const ScratchWindow&) = delete;
    ScratchWindow& operator=(const ScratchWindow&) = delete;

    MainWindow& window() { return *window_; }
    const Form1Controls& ui() const { return window_->controls(); }
    crescent::WindowState& state() { return window_->state(); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Writes a small file into the temporary directory and returns its full name.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

private:
    QTemporaryDir dir_;
    QString previous_;
    std::unique_ptr<MainWindow> window_;
};
