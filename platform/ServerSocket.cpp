/*
 * Accepts TCP clients on one port and gives each a socket object that a subclass supplies through
 * Event_AddSocket. Listen opens the listener and fills the pool of ready sockets; accepted
 * attaches a new descriptor to one of them and tops the pool up. A socket that closes calls back
 * into connectionClosed, which drops it and lets accepting resume once there is room.
 */
#include "platform/ServerSocket.h"

#include "platform/LocalAddressPicker.h"
#include "platform/NetworkInterfaces.h"
#include "platform/Runtime.h"

#include <unistd.h>

namespace platform {

ServerSocket::ServerSocket()
    : m_listener([this](int fd) { accepted(fd); },
          [this](int code) { RaiseEvent([this, code] { Event_Error(code); }); })
{
}

ServerSocket::~ServerSocket()
{
    // The connections end with their server; the destructor may run inside a
    // handler of one of them, so they are released once the turn is over.
    for (std::shared_ptr<TCPSocket>& socket : m_connected) {
        // Without an owner, Close does not call connectionClosed, which would change m_connected
        // during this loop.
        socket->m_owner = nullptr;
        socket->Close();
        EventPoller::Instance().ReleaseAfterTurn(std::move(socket));
    }
}

std::string ServerSocket::LocalAddress() const
{
    return PickLocalAddress(ListNetworkInterfaces(), DefaultRouteInterface());
}

void ServerSocket::Listen()
{
    // Opening again would reset the clients waiting in the backlog.
    bool listeningAsAsked = IsListening() && (Port == 0 || Port == BoundPort());
    if (!listeningAsAsked)
        m_listener.Open(Port);
    if (!m_listener.IsConnected())
        return;
    m_listener.SetAccepting(!isFull());
    fillPool();
}

void ServerSocket::StopListening()
{
    m_listener.Close();
    m_ready.clear();
}

std::int64_t ServerSocket::ActiveConnections() const { return std::int64_t(m_connected.size()); }

bool ServerSocket::IsListening() const { return m_listener.IsConnected(); }

std::uint16_t ServerSocket::BoundPort() const { return m_listener.BoundPort(); }

void ServerSocket::accepted(int fd)
{
    std::shared_ptr<TCPSocket> socket = takeReadySocket();
    if (!socket)
        socket = askForSocket();
    // attach takes the descriptor over even when it fails; on this path it is never called, so the
    // descriptor is closed here.
    if (!socket || socket->IsConnected() || socket->m_owner) {
        ::close(fd);
        return;
    }
    if (!socket->attach(fd, *this, m_connected.size()))
        return;
    m_connected.push_back(std::move(socket));
    if (isFull())
        m_listener.SetAccepting(false);
    fillPool();
}

void ServerSocket::connectionClosed(TCPSocket& socket)
{
    std::size_t index = socket.m_ownerIndex;
    if (index >= m_connected.size() || m_connected[index].get() != &socket)
        return;
    std::shared_ptr<TCPSocket> closed = std::move(m_connected[index]);
    // The last connection fills the gap, so its stored index must follow: closing A in A, B, C
    // leaves C, B, with C now at index 0.
    if (index + 1 != m_connected.size()) {
        m_connected[index] = std::move(m_connected.back());
        m_connected[index]->m_ownerIndex = index;
    }
    m_connected.pop_back();
    // The socket may be inside its own handler: it goes once the turn is over.
    EventPoller::Instance().ReleaseAfterTurn(std::move(closed));
    if (IsListening() && !isFull())
        m_listener.SetAccepting(true);
}

void ServerSocket::fillPool()
{
    // IsListening is asked on every round because the handler may stop the listening. A null
    // socket ends the loop, which could otherwise spin forever.
    while (IsListening() && std::int64_t(m_ready.size()) < MinimumSocketsAvailable) {
        std::shared_ptr<TCPSocket> socket = askForSocket();
        if (!socket)
            return;
        m_ready.push_back(std::move(socket));
    }
}

std::shared_ptr<TCPSocket> ServerSocket::askForSocket()
{
    std::shared_ptr<TCPSocket> socket;
    // RaiseEvent runs the handler before returning, so capturing the local is fine; it stays null
    // if the handler throws or the application is quitting.
    RaiseEvent([this, &socket] { socket = Event_AddSocket(); });
    return socket;
}

std::shared_ptr<TCPSocket> ServerSocket::takeReadySocket()
{
    if (m_ready.empty())
        return nullptr;
    std::shared_ptr<TCPSocket> socket = std::move(m_ready.back());
    m_ready.pop_back();
    return socket;
}

bool ServerSocket::isFull() const
{
    return MaximumSocketsConnected > 0 && std::int64_t(m_connected.size()) >= MaximumSocketsConnected;
}

}
