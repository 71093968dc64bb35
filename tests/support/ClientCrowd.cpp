/*
 * Drives many loopback TCP connections from one thread. Sending and receiving each run inside a
 * waitUntil condition that moves every client on as far as it can go without blocking, so a server
 * in the same process gets its turn between rounds. Progress is kept per client in m_clients, so
 * one slow connection prolongs the wait but does not hold up the others' traffic. Connections join
 * the list in open and leave it in close, which reset and the destructor also go through.
 */
#include "support/ClientCrowd.h"

#include "support/EventLoopWait.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace testsupport {

ClientCrowd::~ClientCrowd() { close(); }

std::size_t ClientCrowd::open(std::size_t count)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_port);
    std::size_t started = 0;
    for (; started < count; ++started) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            break;
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // EINPROGRESS is the usual answer of a non-blocking connect: the handshake goes on in the
        // background, and send copes with a connection that is not ready yet.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
            ::close(fd);
            break;
        }
        Client client;
        client.fd = fd;
        m_clients.push_back(std::move(client));
    }
    return started;
}

bool ClientCrowd::send(std::string_view bytes, int timeoutMs)
{
    bool failed = false;
    for (Client& client : m_clients)
        client.sent = 0;
    bool done = waitUntil([&] {
        bool all = true;
        for (Client& client : m_clients) {
            while (client.fd >= 0 && !client.sendFailed && client.sent < bytes.size()) {
                // MSG_NOSIGNAL turns a write to a connection the server has closed into an error;
                // a SIGPIPE would end the test process.
                ssize_t count = ::send(client.fd, bytes.data() + client.sent, bytes.size() - client.sent, MSG_NOSIGNAL);
                if (count > 0) {
                    // A partial write is resumed from here: with 4 of 10 bytes taken, the next
                    // call starts at offset 4 and offers 6.
                    client.sent += std::size_t(count);
                } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN) {
                    // A full send buffer or an unfinished handshake ends only this client's turn;
                    // the next round picks it up again.
                    all = false;
                    break;
                } else if (errno != EINTR) {
                    failed = true;
                    client.sendFailed = true;
                }
            }
        }
        return all;
    }, timeoutMs);
    return done && !failed;
}

bool ClientCrowd::receive(std::size_t count, int timeoutMs)
{
    return waitUntil([&] {
        bool all = true;
        for (Client& client : m_clients) {
            readAvailable(client);
            // The received text is never emptied between calls, so `count` is a total since the
            // connection started, not the number of new bytes. A closed client counts as done,
            // since nothing more can arrive.
            all = all && (client.closed || client.received.size() >= count);
        }
        return all;
    }, timeoutMs);
}

bool ClientCrowd::receiveUntilClosed(int timeoutMs)
{
    return waitUntil([&] {
        bool all = true;
        for (Client& client : m_clients) {
            readAvailable(client);
            all = all && client.closed;
        }
        return all;
    }, timeoutMs);
}

void ClientCrowd::readAvailable(Client& client)
{
    if (client.fd < 0 || client.closed)
        return;
    char buffer[16 * 1024];
    for (;;) {
        ssize_t count = ::recv(client.fd, buffer, sizeof buffer, 0);
        if (count > 0) {
            client.received.append(buffer, std::size_t(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // Zero is an orderly end of stream; an error such as ECONNRESET counts as closed too.
        // Would-block only means that nothing is there now.
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            client.closed = true;
        return;
    }
}

void ClientCrowd::close()
{
    for (Client& client : m_clients) {
        if (client.fd >= 0)
            ::close(client.fd);
    }
    m_clients.clear();
}

void ClientCrowd::reset()
{
    // Lingering switched on with zero seconds makes close drop unsent data and send a reset.
    linger abort { 1, 0 };
    for (Client& client : m_clients) {
        if (client.fd >= 0)
            setsockopt(client.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    close();
}

}
