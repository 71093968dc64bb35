#pragma once

#include <cstdint>

namespace platform {

// What every socket has: its descriptor and closing.
class SocketCore {
public:
    virtual ~SocketCore();
    SocketCore(const SocketCore&) = delete;
    SocketCore& operator=(const SocketCore&) = delete;

    virtual void Close();
    bool IsConnected() const;

protected:
    SocketCore() = default;

    int Descriptor() const { return m_fd; }
    // The socket owns `fd` from here on and closes it.
    void SetDescriptor(int fd) { m_fd = fd; }
    // The pending error of the descriptor (SO_ERROR), or 0.
    int PendingError() const;

private:
    void closeDescriptor();

    int m_fd { -1 };
};

}
