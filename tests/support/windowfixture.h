#pragma once
// The scratch main window of a test, with what the window tests share.

#include "scratchwindow.h"

#include <QTest>

class WindowFixture : public ScratchWindow {
public:
    // Shows the window and waits until it is active, as after start-up.
    void showAndActivate()
    {
        window().show();
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }
};
