/*
 * Runs one loopback TCP connection on a non-blocking socket, with waitUntil supplying the waiting,
 * so a server in the same process can answer meanwhile. After connect succeeds, the send and
 * receive methods work on m_fd until close sets it back to -1; connect closes an earlier
 * connection first, so the object can be used again.
 */
#include "support/LoopbackClient.h"

#include "support/EventLoopWait.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

LoopbackClient::~LoopbackClient() { close(); }

bool LoopbackClient::connect(std::uint16_t port, int timeoutMs)
{
    close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        close();
        return false;
    }
    // The socket turns ready both when the connection is made and when it is refused, so SO_ERROR
    // is read afterwards to tell the two apart.
    bool writable = waitUntil([this] {
        pollfd entry { m_fd, POLLOUT, 0 };
        return ::poll(&entry, 1, 0) > 0;
    }, timeoutMs);
    int error = 0;
    socklen_t length = sizeof error;
    if (!writable || getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        close();
        return false;
    }
    return true;
}

bool LoopbackClient::send(std::string_view bytes, int timeoutMs)
{
    bool failed = false;
    // `bytes` is this call's own view and shrinks from the front as data is taken, so each retry
    // starts at the first unsent byte: after 4 of 10, 6 remain. An empty view succeeds at once.
    bool sent = waitUntil([&] {
        while (!bytes.empty() && !failed) {
            ssize_t count = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count > 0)
                bytes.remove_prefix(std::size_t(count));
            else if (errno == EAGAIN || errno == EWOULDBLOCK)
                return false;
            else if (errno != EINTR)
                failed = true;
        }
        return true;
    }, timeoutMs);
    return sent && !failed;
}

LoopbackClient::Received LoopbackClient::receiveUntilClosed(int timeoutMs)
{
    Received received;
    // The assignment is intended: it ends the wait and also records the outcome, so `closed` is
    // false when the time ran out. The bytes read until then are returned either way.
    waitUntil([&] { return received.closed = readAvailable(received.bytes); }, timeoutMs);
    return received;
}

LoopbackClient::Received LoopbackClient::receive(std::size_t count, int timeoutMs)
{
    Received received;
    waitUntil([&] {
        received.closed = readAvailable(received.bytes);
        // The result may hold more than `count` bytes, because each round reads everything that is
        // there.
        return received.closed || received.bytes.size() >= count;
    }, timeoutMs);
    return received;
}

bool LoopbackClient::readAvailable(std::string& into)
{
    // A client that is not open reports itself closed, so that the receive methods return at once
    // and do not wait out the time.
    if (m_fd < 0)
        return true;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t count = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (count > 0) {
            into.append(buffer, std::size_t(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        return count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

void LoopbackClient::shutdownWrite()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR);
}

void LoopbackClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Marks the descriptor as gone, so that a second close, such as the destructor's, cannot hit a
    // number the system has given out again.
    m_fd = -1;
}

void LoopbackClient::reset()
{
    if (m_fd >= 0) {
        // Zero linger time makes the close that follows send a reset.
        linger abort { 1, 0 };
        setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    close();
}

}
