#pragma once
// Whether the window system the toolkit would start on can be reached, asked before the
// toolkit starts: where none can, the toolkit aborts the process, so the program says so
// itself and ends with status 1.

#include <functional>
#include <optional>
#include <string>

namespace crescent {

// What the toolkit reads to choose its window system.
struct DisplayEnvironment {
    std::string platforms;    // QT_QPA_PLATFORM: names parted by ";", each may carry ":options"
    std::string x11Display;   // DISPLAY
    std::string waylandName;  // WAYLAND_DISPLAY
    std::string sessionType;  // XDG_SESSION_TYPE
    std::string runtimeDir;   // XDG_RUNTIME_DIR, where a relative Wayland socket name lies
};

// Whether a server answers: an X display by its name, a Wayland compositor by its socket.
struct DisplayProbes {
    std::function<bool(const std::string& display)> x11;
    std::function<bool(const std::string& socketPath)> wayland;
};

// Nothing when one of the window systems the toolkit would try answers, or is one that needs
// no server (offscreen, a frame buffer); else what could not be opened, e.g. ":99".
std::optional<std::string> unreachableDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes);

// The same for this process's environment, asking the servers themselves.
std::optional<std::string> unreachableDisplay();

}  // namespace crescent
