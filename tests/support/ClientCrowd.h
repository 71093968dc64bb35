#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Many non-blocking TCP clients of 127.0.0.1 at once, for tests that run the
// server in the same process: every wait pumps the Qt event loop. Clients
// send without Nagle's delay, so each send is one arrival at the server.
class ClientCrowd {
public:
    struct Client {
        int fd { -1 };
        std::size_t sent { 0 };
        // The system refused to send more: the server closed or reset.
        bool sendFailed { false };
        std::string received;
        // The server closed or reset the connection.
        bool closed { false };
    };

    explicit ClientCrowd(std::uint16_t port) : m_port(port) { }
    ~ClientCrowd();
    ClientCrowd(const ClientCrowd&) = delete;
    ClientCrowd& operator=(const ClientCrowd&) = delete;

    // Starts up to `count` more connections without waiting for them; stops
    // at the first client the system refuses (no descriptor left, say) and
    // gives how many were started.
    std::size_t open(std::size_t count);

    // Sends `bytes` on every client, from the start of `bytes`; false when a
    // client's sending failed or the time ran out. What arrived meanwhile
    // can still be received.
    bool send(std::string_view bytes, int timeoutMs = 5000);
    // Waits until every client holds `count` bytes or was closed.
    bool receive(std::size_t count, int timeoutMs = 5000);
    // Waits until the server has closed every client.
    bool receiveUntilClosed(int timeoutMs = 5000);

    const std::vector<Client>& clients() const { return m_clients; }
    std::size_t size() const { return m_clients.size(); }

    // Closes every client, orderly or with a reset, and forgets them.
    void close();
    void reset();

private:
    // Reads what is there without waiting.
    static void readAvailable(Client& client);

    std::uint16_t m_port;
    std::vector<Client> m_clients;
};

}
