/*
 * Fills the drive, directory and file lists and keeps the latter two current as the disk changes.
 * A new path goes through setPath, which stores it, points the list's FolderWatch at it and calls
 * fill. A later change on disk reaches the same fill through FolderWatch::refill, which restores
 * the current entry afterwards. Names come from readdir as bytes and pass through nameFromBytes,
 * so item text can hold kept bytes; shownName is for display and matching, not for opening.
 */
#include "ui/filelists.h"

#include "ui/filenames.h"
#include "ui/volumes.h"

#include <QAccessibleWidget>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// A combo box's own interface names it by its current entry ("/"); this one is named for
// what it is, its entry being its value.
class DriveListAccessible : public QAccessibleWidget {
public:
    explicit DriveListAccessible(DriveList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return list()->drive();
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override
    {
        // What is offered here must be handled in doAction.
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::showMenuAction();
    }

    void doAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::showMenuAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    DriveList* list() const { return static_cast<DriveList*>(widget()); }
};

QAccessibleInterface* driveListFactory(const QString& className, QObject* object)
{
    // Qt tries a widget's class name and then its base classes' names, so the match is what makes
    // the downcast valid. Null leaves other classes to Qt's own interfaces.
    if (className == QLatin1String("DriveList"))
        return new DriveListAccessible(static_cast<DriveList*>(object));
    return nullptr;
}

}  // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    // The static local makes the registration run once, however many lists are built.
    static const bool installed = [] {
        QAccessible::installFactory(driveListFactory);
        return true;
    }();
    (void)installed;
    refresh();
}

void DriveList::refresh()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && crescent::isUserVolume(volume.rootPath(), volume.fileSystemType()))
            roots << volume.rootPath();
    const QString current = QStorageInfo(QDir::currentPath()).rootPath();
    roots = crescent::offeredRoots(roots, {QStorageInfo(QDir::homePath()).rootPath(), current});
    // Clearing and refilling would otherwise report index changes nobody chose. Callers read
    // drive() after a refresh.
    const QSignalBlocker quiet(this);
    clear();
    addItems(roots);
    // indexOf gives -1 for a root not in the list; the first entry is then chosen.
    setCurrentIndex(std::max<qsizetype>(0, roots.indexOf(current)));
}

FolderWatch::FolderWatch(QListWidget& list, std::function<void()> fill)
    : list_(list), fill_(std::move(fill))
{
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::refill);
}

void FolderWatch::watch(const QString& folder)
{
    // One folder is watched at a time. QFileSystemWatcher warns about an empty list or path, hence
    // both checks.
    if (const QStringList watched = watcher_.directories(); !watched.isEmpty())
        watcher_.removePaths(watched);
    if (!folder.isEmpty())
        watcher_.addPath(folder);
}

void FolderWatch::refill()
{
    const QSignalBlocker quiet(list_);
    const QListWidgetItem* current = list_.currentItem();
    const bool hadCurrent = current != nullptr;
    // Key and text are copied because fill_ deletes the items, leaving the pointer dangling.
    const QVariant key = hadCurrent ? current->data(Qt::UserRole) : QVariant();
    const QString text = hadCurrent ? current->text() : QString();
    fill_();
    for (int row = 0; row < list_.count() && hadCurrent; ++row) {
        const QListWidgetItem* item = list_.item(row);
        // Directory entries carry their path as key. File entries carry none, so their keys
        // compare equal and the text decides.
        if (item->data(Qt::UserRole) == key && item->text() == text) {
            list_.setCurrentRow(row);
            return;
        }
    }
    // Undoes a row that fill_ itself made current, when nothing was current before or the entry
    // has vanished.
    list_.setCurrentRow(-1);
}

namespace {

// The directories in a folder, links to directories included, hidden ones left out. The
// system's own listing: Qt's leaves out names that are not UTF-8, and a link counts only
// by what it leads to, so a link to a device is no directory.
QStringList subdirectories(const QString& path)
{
    QStringList names;
    DIR* dir = ::opendir(crescent::bytesOfName(path).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info;
        // The dot test also drops "." and "..". Flags of 0 make fstatat follow links, so a
        // dangling link fails and is skipped.
        if (entry->d_name[0] == '.' || ::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0 || !S_ISDIR(info.st_mode))
            continue;
        names << crescent::nameFromBytes(QByteArray(entry->d_name));
    }
    ::closedir(dir);
    names.sort(Qt::CaseInsensitive);
    return names;
}

}  // namespace

DirList::DirList(QWidget* parent) : QListWidget(parent)
{
    // The path comes from the item's data, since its text is indented. It is copied out before
    // setPath clears the list and deletes the item.
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setPath(item->data(Qt::UserRole).toString()); });
}

void DirList::setPath(const QString& path)
{
    // Makes spellings comparable: "/data/sky/../raw/" becomes "/data/raw", and opening the folder
    // already shown does nothing.
    const QString cleaned = QDir::cleanPath(QDir(path).absolutePath());
    if (cleaned == path_)
        return;
    path_ = cleaned;
    // Watching starts before the listing, so a change made in between still causes a refill. The
    // signal comes last, when the list is complete.
    watch_.watch(path_);
    fill();
    emit pathChanged(path_);
}

void DirList::fill()
{
    clear();
    QStringList ancestors;
    // Climbs until cdUp fails at the root, prepending so that the root comes first.
    for (QDir dir(path_);; ) {
        ancestors.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& ancestor : ancestors) {
        const QString name = depth == 0 ? ancestor : QFileInfo(ancestor).fileName();
        // One space per level: "/data/sky" gives "/", " data" and "  sky", and its subdirectories
        // get three spaces.
        auto* item = new QListWidgetItem(QString(depth, QLatin1Char(' ')) + name, this);
        item->setData(Qt::UserRole, ancestor);
        // Read out without the indentation that shows the depth.
        item->setData(Qt::AccessibleTextRole, crescent::shownName(name));
        ++depth;
    }
    // Must precede the subdirectories: the last row is still the open folder itself.
    setCurrentRow(count() - 1);
    for (const QString& child : subdirectories(path_)) {
        auto* item = new QListWidgetItem(QString(depth, QLatin1Char(' ')) + child, this);
        item->setData(Qt::UserRole, QDir(path_).filePath(child));
        item->setData(Qt::AccessibleTextRole, crescent::shownName(child));
    }
}

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { emit fileActivated(item->text()); });
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    // Only a key that moves the selection chooses, as a click would; the list making an
    // item current when the focus arrives is no choice.
    const QListWidgetItem* before = currentItem();
    // The base class moves the current item first; a key that leaves it in place, such as Down on
    // the last row, emits nothing.
    QListWidget::keyPressEvent(event);
    if (QListWidgetItem* now = currentItem(); now && now != before)
        emit fileClicked(now->text());
}

void FileList::setPath(const QString& path)
{
    path_ = path;
    watch_.watch(path_);
    fill();
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    // The refill leaves no entry current, so fileName() is empty until another is chosen.
    fill();
}

QString FileList::fileName() const
{
    return currentItem() ? currentItem()->text() : QString();
}

void FileList::fill()
{
    const QSignalBlocker quiet(this);
    clear();
    if (path_.isEmpty())
        return;
    // The system's own listing: Qt's leaves out names that are not UTF-8.
    DIR* dir = ::opendir(crescent::bytesOfName(path_).constData());
    if (!dir)
        return;
    QStringList wildcards;
    // Each wildcard becomes an anchored expression, so joining them with "|" still matches whole
    // names. "*.*" needs a dot in the name; an empty pattern gives an empty expression, which
    // matches every name.
    for (const QString& wildcard : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        wildcards << QRegularExpression::wildcardToRegularExpression(wildcard);
    const QRegularExpression matches(wildcards.join(QLatin1Char('|')), QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info;
        if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        const QString name = crescent::nameFromBytes(QByteArray(entry->d_name));
        // A kept byte is a lone surrogate, which is invalid UTF-16 and would make the match fail.
        // The shown form is tested, but the list gets the real name.
        if (matches.match(crescent::shownName(name)).hasMatch())
            names << name;
    }
    ::closedir(dir);
    names.sort(Qt::CaseInsensitive);
    addItems(names);
}
