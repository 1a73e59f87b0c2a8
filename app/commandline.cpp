/*
 * Turns the program's arguments into a CommandLine, answers the requests that need no window, and
 * starts the main window for the rest. parseCommandLine prints nothing: an error travels inside
 * its result, and answerWithoutWindow prints it. An empty return from answerWithoutWindow is the
 * signal to go on to startWith. That one shows the window first and then loads the file, listening
 * to the file handlers just for the length of that load.
 */
#include "app/commandline.h"

#include "app/keycommands.h"
#include "app/mainwindow.h"
#include "fits/framehandlers.h"
#include "ui/filenames.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crescent {

const char* const usageText =
    "Usage: crescent [--hdu N] [--plane K] [FILE]\n"
    "Crescent CCD Viewer: looks at astronomical CCD images.\n"
    "With FILE, the window opens with FILE loaded and drawn, as if its name were typed into\n"
    "\"Selected Image:\" and \"Load Image\" and \"DISPLAY/REFRESH\" pressed; the lists show its\n"
    "folder. A FILE that cannot be read is named on standard error with the reason, and the\n"
    "window opens all the same.\n"
    "\n"
    "  --hdu N     show HDU N of a FITS FILE (0 is the primary HDU); default: the first\n"
    "              image with data\n"
    "  --plane K   show plane K (1-based) of a FITS cube; default: the first\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --          end of the options: a FILE after it may start with -\n"
    "\n"
    // The window's keys go here, a line each, from the table of commands.
    "Exit status: 0; 1 when the answer cannot be written or no display can be opened;\n"
    "2 for a command line it cannot take.\n";

// Returns at the first help, version or error it meets, so "--help --bogus" gives the help and
// "--bogus --help" the error.
CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    const auto usageError = [](const std::string& error) {
        return CommandLine{CommandLine::Request::UsageError, std::nullopt, {}, error};
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is too short for an option and counts as a FILE.
        if (!optionsEnded && argument.size() >= 2 && argument[0] == '-') {
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (argument == "--help" || argument == "-h")
                return {CommandLine::Request::Help, std::nullopt, {}, {}};
            if (argument == "--version")
                return {CommandLine::Request::Version, std::nullopt, {}, {}};
            // Without a '=' the position is npos, and substr then keeps the whole argument;
            // "--hdu=2" splits into "--hdu" and "2".
            const size_t equals = argument.find('=');
            const std::string name = argument.substr(0, equals);
            if (!fits::isChoiceOption(name))
                return usageError("unknown option " + name);
            // Has to come before the ++i below, which would otherwise read past the last argument.
            // "--hdu=" passes, with an empty value for readChoiceOption to judge.
            if (equals == std::string::npos && i + 1 == arguments.size())
                return usageError(name + " needs a value");
            // The ++i uses up the value, so the loop does not read it again: in "--plane -3" the
            // "-3" is a value, not an unknown option.
            const std::string value = equals == std::string::npos ? arguments[++i] : argument.substr(equals + 1);
            if (const std::optional<std::string> error = fits::readChoiceOption(name, value, line.choice))
                return usageError(*error);
            continue;
        }
        if (line.file)
            return usageError("one FILE at most, not also " + argument);
        line.file = argument;
    }
    // Asked after the loop, since the FILE may follow the options.
    if (!line.file && (line.choice.hdu || line.choice.plane))
        return usageError("--hdu and --plane choose within a FILE: none is named");
    return line;
}

std::optional<int> answerWithoutWindow(const CommandLine& line, std::FILE* out, std::FILE* err)
{
    switch (line.request) {
    case CommandLine::Request::Open:
        return std::nullopt;
    case CommandLine::Request::UsageError:
        // What was wrong and where help is: the whole help would bury the error.
        std::fprintf(err, "crescent: %s\nTry 'crescent --help'.\n", line.error.c_str());
        // Leaves before the check below, which is about `out` alone.
        return 2;
    case CommandLine::Request::Help:
        std::fputs(usageText, out);
        std::fputs(keysHelpText().c_str(), out);
        break;
    case CommandLine::Request::Version:
        // The pieces are joined at compile time, so CRESCENT_VERSION has to expand to a quoted
        // string.
        std::fputs("crescent " CRESCENT_VERSION "\n", out);
        break;
    }
    // A full disk or a closed pipe must not pass for an answer given.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "crescent: cannot write the answer: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

namespace {

// Why the named file cannot be read ("No such file or directory", "is a folder"), or nothing.
std::optional<std::string> whyNotReadable(const std::string& name)
{
    // The struct keyword is needed because the function stat hides the type of the same name. The
    // call follows symbolic links, so a link is judged by its target.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "is a folder";
    if (!S_ISREG(info.st_mode))
        return "is not a plain file";
    // The mode alone does not tell whether this user may read the file, so it is opened for a
    // moment. O_NONBLOCK keeps the open from waiting for a writer if a FIFO has taken the name
    // since the stat.
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::strerror(errno);
    ::close(descriptor);
    return std::nullopt;
}

}  // namespace

void startWith(MainWindow& form1, const CommandLine& line, std::FILE* err)
{
    form1.show();
    if (!line.file)
        return;
    // Said where it was typed too; the window still opens, its status line giving the reason.
    if (const std::optional<std::string> why = whyNotReadable(*line.file))
        std::fprintf(err, "crescent: cannot open %s: %s\n", line.file->c_str(), why->c_str());
    // A FITS file without that HDU or plane is named as crescent-fits2dat names it.
    const QMetaObject::Connection unreadable = QObject::connect(
        &form1.files(), &FileHandlers::frameUnreadable, &form1, [err, &line](const QString& reason) {
            std::fprintf(err, "crescent: %s: %s\n", line.file->c_str(), reason.toLocal8Bit().constData());
        });
    // A text image has neither: it loads, and the options are said to have chosen nothing.
    const bool chosen = line.choice.hdu || line.choice.plane;
    const QMetaObject::Connection loaded = QObject::connect(&form1.files(), &FileHandlers::loaded, &form1, [&] {
        if (chosen && !form1.frames().hasFrame())
            std::fprintf(err, "crescent: %s: a text image, not FITS: --hdu and --plane choose nothing in it\n",
                         line.file->c_str());
    });
    form1.openFile(nameFromBytes(QByteArray::fromStdString(*line.file)), line.choice);
    // The lambdas refer to the local `chosen` and the caller's `line`, so neither connection may
    // outlive this call. A later load from the window would also be reported under the command
    // line's file name.
    QObject::disconnect(unreadable);
    QObject::disconnect(loaded);
}

}  // namespace crescent
