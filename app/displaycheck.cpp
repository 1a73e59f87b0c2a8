/*
 * Works out which window systems the toolkit would try, in order, and asks for a connection until
 * one answers or one needs no server. The environment and the two probes are parameters, so the
 * choice can be run without real servers; the overload without arguments supplies this process's
 * environment and the probes that really connect. Those close their connection again and keep just
 * the answer.
 */
#include "app/displaycheck.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace crescent {

namespace {

// Empty parts are dropped: ";xcb;;wayland" gives "xcb" and "wayland", and an empty text gives an
// empty list.
std::vector<std::string> partsOf(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= text.size();) {
        // With no separator left, find gives npos and min makes it the text's end; start then
        // passes the size and the loop ends.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The toolkit's own choice when QT_QPA_PLATFORM is not set: X, or Wayland first where a
// compositor is named or the session is a Wayland one.
std::vector<std::string> platformsTried(const DisplayEnvironment& environment)
{
    // A value of nothing but separators counts as not set.
    std::vector<std::string> platforms = partsOf(environment.platforms, ';');
    if (!platforms.empty())
        return platforms;
    if (!environment.waylandName.empty() || environment.sessionType == "wayland")
        return {"wayland", "xcb"};
    return {"xcb"};
}

// The name must not be empty, as front() needs a character; the caller puts in "wayland-0".
// "wayland-1" under "/run/user/1000" gives "/run/user/1000/wayland-1". An empty result means a
// relative name with no folder to look in.
std::string waylandSocketPath(const std::string& name, const std::string& runtimeDir)
{
    if (name.front() == '/')
        return name;
    return runtimeDir.empty() ? std::string() : runtimeDir + '/' + name;
}

bool x11Answers(const std::string& display)
{
    // The handshake itself, so a server that refuses this client counts as unreachable too.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the object is released either way.
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answered;
}

bool waylandAnswers(const std::string& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The >= keeps a byte for the closing zero, which the {} above supplies, as copy() writes
    // none.
    if (socketPath.size() >= sizeof address.sun_path)
        return false;
    socketPath.copy(address.sun_path, socketPath.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answered = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answered;
}

std::string environmentValue(const char* name)
{
    // getenv gives null for an unset variable, so unset and empty look the same from here on.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::optional<std::string> unreachableDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes)
{
    std::string unreachable;
    for (const std::string& entry : platformsTried(environment)) {
        // Options are cut off: "xcb:name=value" is asked as "xcb".
        const std::string platform = entry.substr(0, entry.find(':'));
        std::string tried;
        if (platform == "xcb") {
            if (!environment.x11Display.empty() && probes.x11(environment.x11Display))
                return std::nullopt;
            tried = environment.x11Display.empty() ? "(DISPLAY is not set)" : environment.x11Display;
        } else if (platform.starts_with("wayland")) {
            // Variants such as "wayland-egl" arrive here too and share the one socket.
            const std::string name = environment.waylandName.empty() ? "wayland-0" : environment.waylandName;
            const std::string socketPath = waylandSocketPath(name, environment.runtimeDir);
            if (!socketPath.empty() && probes.wayland(socketPath))
                return std::nullopt;
            tried = socketPath.empty() ? name + " (XDG_RUNTIME_DIR is not set)" : name;
        } else {
            return std::nullopt;  // offscreen, a frame buffer, VNC: no server to ask, the toolkit judges
        }
        // With the platforms wayland and xcb both failing, the text reads "wayland-0 or :99".
        unreachable += (unreachable.empty() ? "" : " or ") + tried;
    }
    return unreachable;
}

std::optional<std::string> unreachableDisplay()
{
    // The values follow the order of the struct's fields. All are strings, so a swapped pair would
    // still compile.
    const DisplayEnvironment environment{environmentValue("QT_QPA_PLATFORM"), environmentValue("DISPLAY"),
                                         environmentValue("WAYLAND_DISPLAY"), environmentValue("XDG_SESSION_TYPE"),
                                         environmentValue("XDG_RUNTIME_DIR")};
    return unreachableDisplay(environment, {x11Answers, waylandAnswers});
}

}  // namespace crescent
