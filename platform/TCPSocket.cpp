#include "platform/TCPSocket.h"

#include "platform/Runtime.h"
#include "platform/ServerSocket.h"

#include <cerrno>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Sockets only run on the main thread, so one receive buffer serves them all.
char s_receiveBuffer[64 * 1024];

constexpr std::uint32_t kInputEvents = EPOLLIN | EPOLLRDHUP | EPOLLET;

// Sent bytes are cut from the front of the queue once this many have gone.
constexpr std::size_t kCompactionThreshold = 1024 * 1024;

}

TCPSocket::TCPSocket() = default;

TCPSocket::~TCPSocket() = default;

std::string TCPSocket::ReadAll() { return std::exchange(m_input, {}); }

bool TCPSocket::attach(int fd, ServerSocket& owner, std::size_t ownerIndex)
{
    SetDescriptor(fd);
    m_watched = false;
    m_watchingOutput = false;
    if (!EventPoller::Instance().Track(fd, *this)) {
        SocketCore::Close();
        return false;
    }
    m_owner = &owner;
    m_ownerIndex = ownerIndex;
    // A client usually sends its request with its connection, so the request
    // is most often there already: it is read in this turn, and a connection
    // answered and closed meanwhile never costs an epoll_ctl call.
    m_probeInput = true;
    postFollowUp();
    return true;
}

bool TCPSocket::startWatching()
{
    // Edge triggered, and room for output only watched once some output had
    // to wait: a reply that goes at once costs no event and no epoll_ctl.
    std::uint32_t events = kInputEvents | (m_watchingOutput ? std::uint32_t(EPOLLOUT) : 0u);
    m_watched = EventPoller::Instance().Watch(Descriptor(), events, *this);
    return m_watched;
}

bool TCPSocket::watchOutput()
{
    if (m_watchingOutput)
        return true;
    if (m_watched && !EventPoller::Instance().ChangeEvents(Descriptor(), kInputEvents | EPOLLOUT))
        return false;
    m_watchingOutput = true;
    return true;
}

void TCPSocket::Write(const std::string& data)
{
    if (!IsConnected() || data.empty() || m_deferredError != 0)
        return;
    if (m_outputSent < m_output.size()) {
        m_output.append(data);
        return;
    }
    long sent = sendSome(data.data(), data.size());
    if (sent < 0) {
        // Handlers never run from inside Write: the failure is raised after
        // the caller has returned.
        m_deferredError = errno;
        postFollowUp();
        return;
    }
    if (std::size_t(sent) == data.size()) {
        m_sendCompleteDue = true;
        postFollowUp();
        return;
    }
    m_output.assign(data, std::size_t(sent));
    m_outputSent = 0;
    if (!watchOutput()) {
        m_deferredError = errno;
        postFollowUp();
    }
}

void TCPSocket::Close()
{
    if (!IsConnected())
        return;
    SocketCore::Close();
    m_output.clear();
    m_outputSent = 0;
    m_sendCompleteDue = false;
    m_deferredError = 0;
    if (ServerSocket* owner = std::exchange(m_owner, nullptr))
        owner->connectionClosed(*this);
}

void TCPSocket::OnReady(std::uint32_t events)
{
    if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
        receive((events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0);
        if (!IsConnected())
            return;
    }
    if (events & EPOLLERR) {
        if (int error = PendingError()) {
            fail(error);
            return;
        }
    }
    if ((events & EPOLLOUT) && m_outputSent < m_output.size()) {
        flush();
        if (!IsConnected())
            return;
    }
    closeIfFinished();
}

void TCPSocket::OnFollowUp()
{
    m_followUpPosted = false;
    if (std::exchange(m_probeInput, false)) {
        receive(false);
        if (!IsConnected())
            return;
        if (!startWatching()) {
            fail(errno);
            return;
        }
    }
    deliverDue();
    if (IsConnected())
        closeIfFinished();
}

void TCPSocket::deliverDue()
{
    if (m_deferredError != 0) {
        fail(std::exchange(m_deferredError, 0));
        return;
    }
    if (m_sendCompleteDue && m_outputSent >= m_output.size()) {
        m_sendCompleteDue = false;
        RaiseEvent([this] { Event_SendComplete(false); });
    }
}

void TCPSocket::receive(bool drainToEnd)
{
    bool arrived = false;
    int error = 0;
    for (;;) {
        ssize_t count = ::recv(Descriptor(), s_receiveBuffer, sizeof s_receiveBuffer, 0);
        if (count > 0) {
            m_input.append(s_receiveBuffer, std::size_t(count));
            arrived = true;
            // A short read of a stream socket means its queue is empty: the
            // next arrival raises a new edge, so no read to EAGAIN is needed.
            if (std::size_t(count) < sizeof s_receiveBuffer && !drainToEnd)
                break;
            continue;
        }
        if (count == 0) {
            m_peerClosed = true;
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            error = errno;
        break;
    }
    if (arrived) {
        // What the handler's writes made due is delivered as soon as it
        // returns: a reply sent whole is closed on without waiting for the
        // turn to end.
        bool nested = std::exchange(m_inDataHandler, true);
        RaiseEvent([this] { Event_DataAvailable(); });
        m_inDataHandler = nested;
        if (!nested && IsConnected())
            deliverDue();
    }
    if (error != 0 && IsConnected())
        fail(error);
}

long TCPSocket::sendSome(const char* data, std::size_t size)
{
    std::size_t sent = 0;
    while (sent < size) {
        ssize_t count = ::send(Descriptor(), data + sent, size - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += std::size_t(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        break;
    }
    return long(sent);
}

void TCPSocket::flush()
{
    long sent = sendSome(m_output.data() + m_outputSent, m_output.size() - m_outputSent);
    if (sent < 0) {
        fail(errno);
        return;
    }
    m_outputSent += std::size_t(sent);
    if (m_outputSent < m_output.size()) {
        if (m_outputSent >= kCompactionThreshold) {
            m_output.erase(0, m_outputSent);
            m_outputSent = 0;
        }
        return;
    }
    m_output.clear();
    m_outputSent = 0;
    m_sendCompleteDue = false;
    RaiseEvent([this] { Event_SendComplete(false); });
}

void TCPSocket::fail(int code)
{
    RaiseEvent([this, code] { Event_Error(code); });
    Close();
}

void TCPSocket::postFollowUp()
{
    if (m_followUpPosted || m_inDataHandler)
        return;
    m_followUpPosted = true;
    EventPoller::Instance().Post(Descriptor());
}

void TCPSocket::closeIfFinished()
{
    if (m_peerClosed && m_outputSent >= m_output.size() && !m_sendCompleteDue && m_deferredError == 0)
        Close();
}

}
