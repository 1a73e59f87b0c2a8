#pragma once
#include <QTest>

// CTest shows a test as skipped only by its exit code, and Qt Test exits 0 when test functions
// skipped. A test that cannot do all of its work on this machine (no printer, not root) runs
// through runReportingSkips, which ends with this code when nothing failed but something was
// left undone.
inline constexpr int skippedExitCode = 77;

// Runs the test like QTEST_MAIN; Test::leftUndone() says whether part of it could not run here.
template <typename Application, typename Test>
int runReportingSkips(int argc, char* argv[])
{
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    Test test;
    const int failures = QTest::qExec(&test, argc, argv);
    return failures == 0 && test.leftUndone() ? skippedExitCode : failures;
}
