#pragma once

#include "platform/EventPoller.h"
#include "platform/SocketCore.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class ServerSocket;

// One TCP connection, event driven on the main thread.
class TCPSocket : public SocketCore, private EventPoller::Watcher {
public:
    TCPSocket();
    ~TCPSocket() override;

    // Everything received and not yet read; what it gives is not given again.
    std::string ReadAll();

    // Queues the bytes after everything queued before. What is still queued
    // when the socket closes is dropped: close in Event_SendComplete.
    void Write(const std::string& data);

    // Safe from inside this socket's own handlers.
    void Close() override;

protected:
    // Raised for every arrival of data, also for later ones.
    virtual void Event_DataAvailable() { }
    // Raised once every queued byte has been sent; the flag tells whether the
    // sending was cut short.
    virtual void Event_SendComplete(bool userAborted) { (void)userAborted; }
    // Raised when the connection fails, with the operating system's error number.
    virtual void Event_Error(std::int64_t code) { (void)code; }

private:
    friend class ServerSocket;

    // Takes `fd`, an accepted connection, whether watching it works or not.
    bool attach(int fd, ServerSocket& owner, std::size_t ownerIndex);

    void OnReady(std::uint32_t events) override;
    void OnFollowUp() override;
    void receive(bool drainToEnd);
    // Gives the count of bytes the system took, or -1 with errno set.
    long sendSome(const char* data, std::size_t size);
    void flush();
    void fail(int code);
    void postFollowUp();
    void deliverDue();
    // Gives false, with errno set, when the socket cannot be told of room
    // for output.
    bool watchOutput();
    // Puts the socket in the epoll set; false, with errno set, on failure.
    bool startWatching();
    void closeIfFinished();

    std::string m_input;
    std::string m_output;
    std::size_t m_outputSent { 0 };
    bool m_peerClosed { false };
    bool m_sendCompleteDue { false };
    bool m_followUpPosted { false };
    bool m_inDataHandler { false };
    bool m_watched { false };
    bool m_watchingOutput { false };
    bool m_probeInput { false };
    int m_deferredError { 0 };
    ServerSocket* m_owner { nullptr };
    std::size_t m_ownerIndex { 0 };
};

}
