#include "platform/ListeningSocket.h"

#include <QTimer>

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>

namespace platform {

namespace {

// Accepts per turn, so that reads of connected clients run between bursts.
constexpr int kAcceptsPerTurn = 64;
constexpr int kBacklog = 4096;
constexpr int kShortagePauseMs = 500;

// The listening socket has no descriptor or memory for a new client: the
// client stays in the backlog, so trying again at once would spin.
bool isShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// The client went away or its network failed before it was accepted; accept(2)
// says to go on as after EAGAIN.
bool isClientFailure(int error)
{
    switch (error) {
    case ECONNABORTED:
    case EPROTO:
    case EINTR:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
        return true;
    default:
        return false;
    }
}

}

ListeningSocket::ListeningSocket(AcceptHandler onAccepted, FailureHandler onFailed)
    : m_onAccepted(std::move(onAccepted))
    , m_onFailed(std::move(onFailed))
    , m_resumeTimer(std::make_unique<QTimer>())
    , m_failureTimer(std::make_unique<QTimer>())
{
    m_resumeTimer->setSingleShot(true);
    m_resumeTimer->setInterval(kShortagePauseMs);
    QObject::connect(m_resumeTimer.get(), &QTimer::timeout, [this] {
        m_paused = false;
        updateWatching();
    });
    m_failureTimer->setSingleShot(true);
    m_failureTimer->setInterval(0);
    QObject::connect(m_failureTimer.get(), &QTimer::timeout, [this] { m_onFailed(m_failureCode); });
}

ListeningSocket::~ListeningSocket()
{
    // A handler of the failure report may destroy the server, and with it
    // this socket, while the timer that raised the report is still emitting.
    for (QTimer* timer : { m_resumeTimer.release(), m_failureTimer.release() }) {
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
    }
}

void ListeningSocket::Open(std::int64_t port)
{
    Close();
    m_failureTimer->stop();
    m_accepting = true;
    if (port < 0 || port > 65535) {
        fail(EINVAL);
        return;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        fail(errno);
        return;
    }
    SetDescriptor(fd);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Accepted connections inherit this, so none waits on Nagle's algorithm.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(std::uint16_t(port));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(fd, kBacklog) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail(errno);
        return;
    }
    m_boundPort = ntohs(address.sin_port);
    updateWatching();
}

void ListeningSocket::Close()
{
    m_resumeTimer->stop();
    m_paused = false;
    m_watched = false;
    m_boundPort = 0;
    SocketCore::Close();
}

void ListeningSocket::SetAccepting(bool on)
{
    if (m_accepting == on)
        return;
    m_accepting = on;
    updateWatching();
}

void ListeningSocket::updateWatching()
{
    bool wanted = IsConnected() && m_accepting && !m_paused;
    if (wanted == m_watched)
        return;
    EventPoller& poller = EventPoller::Instance();
    if (!wanted) {
        poller.Unwatch(Descriptor());
        m_watched = false;
    } else if (poller.Watch(Descriptor(), EPOLLIN, *this)) {
        m_watched = true;
    } else {
        fail(errno);
    }
}

void ListeningSocket::OnReady(std::uint32_t events)
{
    acceptSome((events & (EPOLLERR | EPOLLHUP)) != 0);
}

void ListeningSocket::acceptSome(bool broken)
{
    // The loop stops as soon as a handler closes the socket or stops accepting.
    for (int i = 0; i < kAcceptsPerTurn && m_watched; ++i) {
        int fd = ::accept4(Descriptor(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            m_onAccepted(fd);
            continue;
        }
        int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            // Level triggered: a broken socket with nothing to accept would
            // otherwise be reported ready again and again.
            if (broken) {
                int pending = PendingError();
                fail(pending != 0 ? pending : EIO);
            }
            return;
        }
        if (isClientFailure(error))
            continue;
        if (isShortage(error))
            pauseAfterShortage();
        else
            fail(error);
        return;
    }
}

void ListeningSocket::pauseAfterShortage()
{
    m_paused = true;
    updateWatching();
    m_resumeTimer->start();
}

void ListeningSocket::fail(int code)
{
    Close();
    m_failureCode = code;
    m_failureTimer->start();
}

}
