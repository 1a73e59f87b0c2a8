#pragma once
// The drive, directory and file lists of the file selection panel.

#include <QComboBox>
#include <QListWidget>
#include <QString>

// The roots of the volumes a user would pick from; starts on the one holding the current
// directory, and always offers the home folder's.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    QString drive() const { return currentText(); }
    void refresh();
};

// The current path's ancestors and its subdirectories. A double-click opens an entry.
class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);
    QString path() const { return path_; }
    // Lists the directory and raises pathChanged when the path really changes.
    void setPath(const QString& path);

signals:
    void pathChanged(const QString& path);

private:
    void fill();
    QString path_;
};

// The names in a directory that match the pattern, case-insensitively.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    QString path() const { return path_; }
    void setPath(const QString& path);
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    QString fileName() const;

signals:
    void fileClicked(const QString& fileName);

private:
    void fill();
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};
