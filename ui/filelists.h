#pragma once
// The drive, directory and file lists of the file selection panel.

#include <QComboBox>
#include <QFileSystemWatcher>
#include <QListWidget>
#include <QString>

#include <functional>

// The roots of the volumes a user would pick from; starts on the one holding the current
// directory, and always offers the home folder's.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    QString drive() const { return currentText(); }
    void refresh();
};

// Keeps a list in step with its folder: files and folders that appear or vanish there show
// at once, and the entry that was current stays current while it is still listed.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    FolderWatch(QListWidget& list, std::function<void()> fill);
    void watch(const QString& folder);

private:
    // Refills the list and puts the current entry back, raising no list signal.
    void refill();

    QListWidget& list_;
    std::function<void()> fill_;
    QFileSystemWatcher watcher_;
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
    FolderWatch watch_{*this, [this] { fill(); }};
};

// The names in a directory that match the pattern, case-insensitively; a pattern of several
// wildcards parted by ";" matches a name any of them matches. A click on a name, or the
// arrow keys moving to one, chooses it; the focus arriving chooses nothing.
class FileList : public QListWidget {
    Q_OBJECT
public:
    // What "Load Image" reads: the image text files and FITS frames, gzip'd or tile-compressed.
    static inline const QString imagePattern = QStringLiteral("*.dat;*.fits;*.fit;*.fts;*.fz;*.fits.gz");

    explicit FileList(QWidget* parent = nullptr);
    QString path() const { return path_; }
    void setPath(const QString& path);
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    QString fileName() const;

signals:
    void fileClicked(const QString& fileName);
    // A double click or Enter on a name: choose it and load it.
    void fileActivated(const QString& fileName);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    FolderWatch watch_{*this, [this] { fill(); }};
};
