#include "platform/SocketCore.h"

#include "platform/EventPoller.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

SocketCore::~SocketCore() { closeDescriptor(); }

void SocketCore::Close() { closeDescriptor(); }

bool SocketCore::IsConnected() const { return m_fd >= 0; }

int SocketCore::PendingError() const
{
    int error = 0;
    socklen_t length = sizeof error;
    if (m_fd < 0 || getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return 0;
    return error;
}

void SocketCore::closeDescriptor()
{
    if (m_fd < 0)
        return;
    // Closing the descriptor takes it out of the epoll set, which saves a
    // system call per connection; only the watcher has to be forgotten.
    EventPoller::Instance().Forget(m_fd);
    ::close(m_fd);
    m_fd = -1;
}

}
