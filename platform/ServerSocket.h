#pragma once

#include "platform/ListeningSocket.h"
#include "platform/TCPSocket.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A listening socket with a pool of ready connections, which it obtains
// through AddSocket and hands one new client each. It holds its connections
// until they close; destroying it closes those still open.
class ServerSocket {
public:
    ServerSocket();
    virtual ~ServerSocket();
    ServerSocket(const ServerSocket&) = delete;
    ServerSocket& operator=(const ServerSocket&) = delete;

    std::int64_t Port { 0 };
    std::int64_t MinimumSocketsAvailable { 2 };
    // 0: no bound below what the process may open.
    std::int64_t MaximumSocketsConnected { 0 };

    // The address on which a phone of the same network reaches this machine.
    std::string LocalAddress() const;

    virtual void Listen();
    virtual void StopListening();
    virtual std::int64_t ActiveConnections() const;
    bool IsListening() const;
    // The port actually listened on (Port, or the one chosen for Port 0); 0
    // when not listening.
    std::uint16_t BoundPort() const;

protected:
    // Raised whenever one more ready connection is wanted.
    virtual std::shared_ptr<TCPSocket> Event_AddSocket() = 0;
    // Raised from the event loop when the listening socket fails for good,
    // with the operating system's error number.
    virtual void Event_Error(std::int64_t code) { (void)code; }

private:
    friend class TCPSocket;

    void accepted(int fd);
    void connectionClosed(TCPSocket& socket);
    void fillPool();
    std::shared_ptr<TCPSocket> askForSocket();
    std::shared_ptr<TCPSocket> takeReadySocket();
    bool isFull() const;

    ListeningSocket m_listener;
    std::vector<std::shared_ptr<TCPSocket>> m_ready;
    // Each connected socket knows its index here, so closing is O(1).
    std::vector<std::shared_ptr<TCPSocket>> m_connected;
};

}
