#pragma once

#include "support/ChildProcess.h"

#include <string>

namespace testsupport {

// A virtual X display of its own for a test, 1024x768 in 24-bit colour,
// reachable on its local socket only; it ends with the object.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server on a display number nobody uses and waits until it
    // accepts clients; false when it did not come up within `timeoutMs`.
    bool start(int timeoutMs = 20000);

    // The value for DISPLAY, such as ":3"; empty before start.
    const std::string& displayName() const { return m_displayName; }

private:
    ChildProcess m_process;
    std::string m_displayName;
};

}
