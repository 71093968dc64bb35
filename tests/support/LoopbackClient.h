#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

// A TCP client of 127.0.0.1 for tests that run the server in the same
// process: every wait pumps the Qt event loop, so the server keeps working.
class LoopbackClient {
public:
    struct Received {
        std::string bytes;
        // The server closed or reset the connection.
        bool closed { false };
    };

    LoopbackClient() = default;
    ~LoopbackClient();
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    // Connects to 127.0.0.1:port; false when refused or out of time.
    bool connect(std::uint16_t port, int timeoutMs = 5000);
    // Sends every byte; false when the connection failed or the time ran out.
    bool send(std::string_view bytes, int timeoutMs = 5000);
    // What arrives until the server closes the connection or the time runs out.
    Received receiveUntilClosed(int timeoutMs = 5000);
    // What arrives until at least `count` bytes are there, the server closes,
    // or the time runs out.
    Received receive(std::size_t count, int timeoutMs = 5000);

    // Ends the sending direction only; the server reads end of stream.
    void shutdownWrite();
    void close();
    // Closes so that the server sees a reset instead of an orderly close.
    void reset();
    bool isOpen() const { return m_fd >= 0; }

private:
    // Reads what is there without waiting; gives true once the server closed.
    bool readAvailable(std::string& into);

    int m_fd { -1 };
};

}
