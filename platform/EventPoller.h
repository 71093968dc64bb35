#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace platform {

// The one epoll set of the process: every socket of the platform is watched
// here, and a single notifier on the epoll descriptor brings its events into
// the main thread's event loop.
class EventPoller {
public:
    // What a watched descriptor is told.
    class Watcher {
    public:
        virtual ~Watcher() = default;
        // The epoll events that are ready on the descriptor.
        virtual void OnReady(std::uint32_t events) = 0;
        // The follow-up asked for with Post, run after the current turn.
        virtual void OnFollowUp() { }
    };

    static EventPoller& Instance();

    EventPoller(const EventPoller&) = delete;
    EventPoller& operator=(const EventPoller&) = delete;

    // Gives the descriptor its watcher for Post only, outside the epoll set.
    bool Track(int fd, Watcher& watcher);
    // Gives false, with errno set, when epoll refuses the descriptor. A
    // descriptor tracked by the same watcher keeps its posted follow-ups.
    bool Watch(int fd, std::uint32_t events, Watcher& watcher);
    // Changes the events a watched descriptor reports; false, with errno set,
    // when epoll refuses.
    bool ChangeEvents(int fd, std::uint32_t events);
    // Takes the descriptor out of the epoll set; it stays open.
    void Unwatch(int fd);
    // Drops the descriptor's watcher only, for a descriptor about to be
    // closed: closing it takes it out of the epoll set.
    void Forget(int fd);

    // Runs the watcher's OnFollowUp once the current turn has dispatched its
    // events, unless the descriptor is forgotten first.
    void Post(int fd);

    // Keeps `object` alive until the current turn ends, so that an object whose
    // handler is still running is never destroyed under it.
    void ReleaseAfterTurn(std::shared_ptr<void> object);

private:
    struct Slot {
        Watcher* watcher { nullptr };
        std::uint32_t serial { 0 };
    };

    EventPoller();

    void ensureNotifier();
    void runTurns();
    Watcher* watcherOf(std::uint64_t token) const;
    void runFollowUps();
    void finishTurn();
    void scheduleFinish();
    static std::uint64_t tokenOf(int fd, std::uint32_t serial);

    int m_epollFd { -1 };
    QSocketNotifier* m_notifier { nullptr };
    std::vector<Slot> m_slots;
    std::uint32_t m_nextSerial { 1 };
    std::vector<std::uint64_t> m_followUps;
    std::vector<std::shared_ptr<void>> m_releases;
    int m_depth { 0 };
    bool m_finishScheduled { false };
};

}
