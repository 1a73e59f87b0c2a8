#include "app/application.h"
#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/mainwindow.h"
#include "print/printer.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Read before the toolkit starts: --help and --version need no display.
    const crescent::CommandLine line = crescent::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const std::optional<int> status = crescent::answerWithoutWindow(line, stdout, stderr))
        return *status;
    // Where no window system answers, the toolkit would abort the process with a core dump.
    if (const std::optional<std::string> display = crescent::unreachableDisplay()) {
        std::fprintf(stderr, "crescent: cannot open display %s\n", display->c_str());
        return 1;
    }
    // The toolkit sees no argument, so a FILE named like one of its options stays a FILE.
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    crescent::setUpApplication();
    MainWindow form1;
    crescent::startWith(form1, line, stderr);
    const int status = app.exec();
    // A print's talk with a slow scheduler may still be under way; it ends soon after its deadline.
    waitForPrintTalks(printWaitMs);
    return status;
}
