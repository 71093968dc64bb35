#pragma once

#include "platform/EventPoller.h"
#include "platform/SocketCore.h"

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace platform {

// The listening descriptor of a server: it accepts clients a fair share at a
// time, waits out a shortage of descriptors or memory, and reports a failure
// it cannot recover from through the event loop.
class ListeningSocket : public SocketCore, private EventPoller::Watcher {
public:
    using AcceptHandler = std::function<void(int fd)>;
    using FailureHandler = std::function<void(int code)>;

    ListeningSocket(AcceptHandler onAccepted, FailureHandler onFailed);
    ~ListeningSocket() override;

    // Listens on every IPv4 address at `port` (0: any free port). A failure
    // reaches onFailed from the event loop, after this call has returned.
    void Open(std::int64_t port);
    void Close() override;

    // The port actually bound, or 0 when closed.
    std::uint16_t BoundPort() const { return m_boundPort; }

    // While off, new clients wait in the backlog.
    void SetAccepting(bool on);

private:
    void OnReady(std::uint32_t events) override;
    void acceptSome(bool broken);
    void pauseAfterShortage();
    void fail(int code);
    void updateWatching();

    AcceptHandler m_onAccepted;
    FailureHandler m_onFailed;
    std::unique_ptr<QTimer> m_resumeTimer;
    std::unique_ptr<QTimer> m_failureTimer;
    int m_failureCode { 0 };
    std::uint16_t m_boundPort { 0 };
    bool m_accepting { true };
    bool m_paused { false };
    bool m_watched { false };
};

}
