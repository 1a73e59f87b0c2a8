#include "image/filehandlers.h"

#include "fits/framehandlers.h"
#include "image/imageloader.h"
#include "ui/closingstep.h"
#include "ui/filelists.h"
#include "ui/filenames.h"
#include "ui/picturesurface.h"
#include "ui/progressmarks.h"
#include "ui/statusline.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crescent {

namespace {

// The loader's progress in the two strips: a mark per stored field along the row, the row
// strip cleared and a mark in the image strip at each row end. Nothing can paint before
// the load's closing step, and a row end wipes the row's marks, so the marks are drawn
// just before it: the strips then show exactly what drawing each mark at once shows.
class StripProgress : public ImageLoader::Progress {
public:
    StripProgress(PictureSurface& rowStrip, PictureSurface& imageStrip) : rowStrip_(rowStrip), imageStrip_(imageStrip) {}
    void reached(std::int64_t xpos, std::int64_t ypos) override
    {
        fieldsInRow_ = xpos;
        rows_ = ypos;
    }

    // After an early stop, the marks reading on to the file's end would leave: its last
    // line's, read back from the end to `stoppedAt`, where the current row's own marks stop.
    // Past `mostBytes` of a line the marks stay as they are.
    void endAsTheFileEnds(QFile& file, qint64 stoppedAt)
    {
        constexpr qint64 mostBytes = qint64(1) << 24;
        constexpr qint64 blockSize = qint64(1) << 16;
        LastLineTabs line(gridWidth);
        std::vector<char> block(static_cast<std::size_t>(blockSize));
        const qint64 size = file.size();
        bool settled = false;
        for (qint64 from = size; !settled && from > stoppedAt;) {
            if (size - from >= mostBytes)
                return;
            const qint64 count = std::min(blockSize, from - stoppedAt);
            from -= count;
            if (!file.seek(from) || file.read(block.data(), count) != count)
                return;
            settled = !line.takeBefore(std::string_view(block.data(), static_cast<std::size_t>(count)));
        }
        const std::int64_t tabs = line.rowEndFound() ? line.tabs() : fieldsInRow_ + line.tabs();
        fieldsInRow_ = std::min<std::int64_t>(tabs, gridWidth);
    }

    void show()
    {
        ProgressMarks rowMarks(rowStrip_), imageMarks(imageStrip_);
        if (rows_ > 0)
            rowMarks.clear();
        std::int64_t column = 0;
        while (column < fieldsInRow_ && rowMarks.markWhole(column))
            ++column;
        std::int64_t row = 0;
        while (row < rows_ && imageMarks.markWhole(row))
            ++row;
    }

private:
    PictureSurface& rowStrip_;
    PictureSurface& imageStrip_;
    std::int64_t fieldsInRow_ = 0;
    std::int64_t rows_ = 0;
};

// Opens the named file for reading, or says why it cannot be read. The name's bytes are
// opened as they stand, so a name that is not UTF-8 opens too. Only a plain file is read:
// a pipe would wait for a writer and a device may never end.
QString openForReading(const QString& name, QFile& file)
{
    if (name.isEmpty())
        return QStringLiteral("no file name");
    const int descriptor = ::open(bytesOfName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT ? QStringLiteral("no such file") : QString::fromLocal8Bit(std::strerror(errno));
    struct stat info {};
    QString reason;
    if (::fstat(descriptor, &info) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    else if (S_ISDIR(info.st_mode))
        reason = QStringLiteral("a directory, not a file");
    else if (!S_ISREG(info.st_mode))
        reason = QStringLiteral("not a plain file (a device, pipe or socket)");
    else if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        reason = file.errorString();
    else
        return {};
    ::close(descriptor);
    return reason;
}

// A FITS file begins with its primary header's first card; CFITSIO reads a gzip-compressed
// one as it is, so those bytes go to it too. Nothing else is taken for FITS, whatever its name.
bool holdsFits(QFile& file)
{
    const QByteArray start = file.peek(9);
    return start == "SIMPLE  =" || start.startsWith("\x1f\x8b");
}

}  // namespace

FileHandlers::FileHandlers(const FileControls& controls, StatusLine& status, ImageGrid& imgdata, ImageExtent& extent,
                           LoadResets& resets, FrameHandlers& frames)
    : ui(controls), status_(status), imgdata_(imgdata), extent_(extent), resets_(resets), frames_(frames)
{
    connect(ui.Drive1, &QComboBox::currentIndexChanged, this, &FileHandlers::onDrive1Change);
    connect(ui.Dir1, &DirList::pathChanged, this, &FileHandlers::onDir1Change);
    connect(ui.File1, &FileList::fileClicked, this, &FileHandlers::onFile1Click);
    connect(ui.Text1, &QLineEdit::textChanged, this, &FileHandlers::onText1Change);
    connect(ui.Loadbutton, &QPushButton::clicked, this, &FileHandlers::onLoadbuttonClick);
    // The keyboard and a double click reach the same handlers through the button.
    connect(ui.Text1, &QLineEdit::returnPressed, this, &FileHandlers::pressLoadbutton);
    connect(ui.File1, &FileList::fileActivated, this, [this] {
        onFile1Click();
        pressLoadbutton();
    });
}

void FileHandlers::pressLoadbutton()
{
    if (ui.Loadbutton->isEnabled())
        ui.Loadbutton->click();
}

void FileHandlers::onDrive1Change()
{
    // On this system a drive is a mounted volume; its root is its mount point.
    ui.Dir1->setPath(ui.Drive1->drive());
}

void FileHandlers::onDir1Change()
{
    ui.File1->setPath(ui.Dir1->path());
    ui.Text1->clear();
}

void FileHandlers::onFile1Click()
{
    QString name = ui.Dir1->path();
    if (!name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('/');
    ui.Text1->setText(name + ui.File1->fileName());
}

void FileHandlers::onText1Change()
{
    ui.Loadbutton->setEnabled(!ui.Text1->text().isEmpty());
}

void FileHandlers::onLoadbuttonClick() { load({}); }

void FileHandlers::load(const fits::FrameChoice& choice)
{
    // A name that cannot be read changes nothing: settings, image and picture stay.
    const QString name = ui.Text1->text();
    QFile file;
    if (const QString reason = openForReading(name, file); !reason.isEmpty()) {
        // The status line is narrow: the name is in the explanation.
        status_.show(QStringLiteral("CANNOT OPEN FILE"), QStringLiteral("CANNOT OPEN %1: %2").arg(shownName(name), reason));
        return;
    }
    if (holdsFits(file)) {
        file.close();
        loadFrame(name, choice);
        return;
    }

    // The frame goes first, so the range bars' tips are in the text image's units again.
    frames_.forget();
    resets_.resetForLoad();

    status_.show(QStringLiteral("LOADING"));
    StripProgress progress(*ui.LSTopbar, *ui.LSBotbar);
    ImageLoader loader(imgdata_, progress);
    std::vector<char> block(1 << 16);
    bool readFailed = false;
    bool sawLineFeed = false, sawCarriageReturn = false;
    qint64 blockStart = 0;
    for (;;) {
        const qint64 count = file.read(block.data(), static_cast<qint64>(block.size()));
        if (count <= 0) {
            readFailed = count < 0;
            break;
        }
        const std::string_view bytes(block.data(), static_cast<std::size_t>(count));
        sawLineFeed = sawLineFeed || bytes.find('\n') != std::string_view::npos;
        sawCarriageReturn = sawCarriageReturn || bytes.find('\r') != std::string_view::npos;
        const std::size_t taken = loader.read(bytes);
        if (loader.done()) {
            // The rest of the file can change nothing in the grid: only the row strip's end.
            progress.endAsTheFileEnds(file, blockStart + static_cast<qint64>(taken));
            break;
        }
        blockStart += count;
    }
    extent_ = loader.filled();
    progress.show();
    closingStep();
    if (readFailed) {
        status_.show(QStringLiteral("LOAD INCOMPLETE"),
                     QStringLiteral("Reading %1 failed part way (%2); the image holds what was read.")
                         .arg(shownName(name), file.errorString()));
    } else if (sawLineFeed && !sawCarriageReturn) {
        // Loaded as read, but a user who wrote lines ending in a line feed alone meant rows.
        status_.show(QStringLiteral("LOAD OK - NO CR"),
                     QStringLiteral("LOAD OK - NO CR: the file's lines end in a line feed alone, so no row "
                                    "ended and every value went into the top row%1. Rows must end in a carriage "
                                    "return (CR LF or CR).")
                         .arg(loader.cropped() ? QStringLiteral(" (beyond its %1 values they were ignored)").arg(gridWidth)
                                               : QString()));
    } else if (loader.cropped()) {
        status_.show(QStringLiteral("LOAD OK - CROPPED"),
                     QStringLiteral("LOAD OK - CROPPED TO %1 x %2: the file holds more values in a row "
                                    "or more rows than the image has; those were ignored.")
                         .arg(gridWidth)
                         .arg(gridHeight));
    } else {
        status_.show(QStringLiteral("LOAD OK"));
    }
    ProgressMarks(*ui.LSBotbar).clear();
    file.close();
    emit loaded(name);
}

void FileHandlers::showUnreadable(const QString& name, const QString& reason)
{
    status_.show(QStringLiteral("CANNOT READ FITS"), QStringLiteral("CANNOT READ %1: %2").arg(shownName(name), reason));
    emit frameUnreadable(reason);
}

void FileHandlers::loadFrame(const QString& name, const fits::FrameChoice& choice)
{
    // Everything that can fail comes first, so a frame that cannot be read changes nothing.
    std::unique_ptr<fits::Frame> frame;
    try {
        frame = fits::Frame::header(bytesOfName(name).toStdString(), choice);
    } catch (const fits::InputError& error) {
        showUnreadable(name, QString::fromStdString(error.what()));
        return;
    } catch (const std::bad_alloc&) {
        showUnreadable(name, QStringLiteral("too large to read in this memory"));
        return;
    }
    openFrame(name, std::move(frame));
}

void FileHandlers::stepHdu(int step)
{
    if (!frames_.hasFrame())
        return;
    const fits::Frame& shown = frames_.frame();
    std::unique_ptr<fits::Frame> frame;
    try {
        frame = shown.neighbourHdu(step);
    } catch (const fits::InputError& error) {
        showUnreadable(frameName_, QString::fromStdString(error.what()));
        return;
    } catch (const std::bad_alloc&) {
        showUnreadable(frameName_, QStringLiteral("too large to read in this memory"));
        return;
    }
    if (!frame) {
        status_.show(QStringLiteral("NO OTHER HDU"),
                     QStringLiteral("%1 has no image HDU with data %2 HDU %3.")
                         .arg(shownName(frameName_), step > 0 ? QStringLiteral("after") : QStringLiteral("before"))
                         .arg(shown.hdu()));
        return;
    }
    openFrame(frameName_, std::move(frame), true);
}

void FileHandlers::openFrame(const QString& name, std::unique_ptr<fits::Frame> frame, bool stepped)
{
    // The rest of the frame may be read off the window's thread: this comes when it is.
    frames_.open(std::move(frame), [this, name, stepped](FrameHandlers::Opened opened) {
        if (!opened.problem.isEmpty()) {
            showUnreadable(name, opened.problem);
            return;
        }
        status_.show(QStringLiteral("LOADING"));
        const fits::FrameView view = *opened.view;
        const long long width = opened.frame->width(), height = opened.frame->height();
        // The frame first: the resets then show the range in its units.
        frames_.show(std::move(opened.frame), view, std::move(opened.cells));
        frameName_ = name;
        resets_.resetForLoad();
        closingStep();
        if (view.whole())
            status_.show(QStringLiteral("LOAD OK"));
        else
            status_.show(QStringLiteral("LOAD OK - CROPPED"),
                         QStringLiteral("LOAD OK - CROPPED: the grid shows a %1 x %2 window of the %3 x %4 frame; "
                                        "Ctrl+arrows move it, Ctrl+minus bins.")
                             .arg(view.window().columns)
                             .arg(view.window().rows)
                             .arg(width)
                             .arg(height));
        emit loaded(name);
        emit frameOpened();
        if (stepped)
            emit hduStepped();
    });
}

}  // namespace crescent
