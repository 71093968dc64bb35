/*
 * Delivers epoll events to per-descriptor watchers inside Qt's event loop. A notifier on the epoll
 * descriptor calls runTurns, which dispatches ready events, runs posted follow-ups and ends in
 * finishTurn, where objects handed over for later release are let go. Events and follow-ups carry
 * a token that is checked against the slot table before a watcher is called, so stale ones are
 * dropped. The shared state has no lock, so calls belong on the event loop's thread.
 */
#include "platform/EventPoller.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/epoll.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kBatchSize = 256;
// Rounds of epoll_wait per activation before Qt gets its turn again; the
// notifier fires once more at once if events are still waiting.
constexpr int kMaxRounds = 8;
// Passes over follow-ups that handlers keep posting, before the rest waits
// for the next turn.
constexpr int kMaxFollowUpPasses = 8;

}

EventPoller& EventPoller::Instance()
{
    // Never destroyed: sockets may still be released while the process ends.
    static EventPoller* poller = new EventPoller;
    poller->ensureNotifier();
    return *poller;
}

EventPoller::EventPoller()
    : m_epollFd(epoll_create1(EPOLL_CLOEXEC))
{
}

// The serial fills the upper 32 bits and the descriptor the lower ones: descriptor 5 with serial 2
// gives 0x200000005.
std::uint64_t EventPoller::tokenOf(int fd, std::uint32_t serial)
{
    return (std::uint64_t(serial) << 32) | std::uint32_t(fd);
}

void EventPoller::ensureNotifier()
{
    // Instance calls this each time, because its first call may come before the Qt application
    // exists.
    if (m_notifier || m_epollFd < 0 || !QCoreApplication::instance())
        return;
    m_notifier = new QSocketNotifier(m_epollFd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { runTurns(); });
    // The notifier is a child of the application and dies with it; clearing the pointer lets a
    // later application get a new one.
    QObject::connect(m_notifier, &QObject::destroyed, [this] { m_notifier = nullptr; });
}

bool EventPoller::Track(int fd, Watcher& watcher)
{
    if (fd < 0 || m_epollFd < 0) {
        errno = EBADF;
        return false;
    }
    if (std::size_t(fd) >= m_slots.size())
        m_slots.resize(std::size_t(fd) + 1);
    // A fresh serial makes tokens of the descriptor's former watcher stale, even when the system
    // reuses the number. On wraparound 0 is skipped, as it marks an empty slot.
    if (++m_nextSerial == 0)
        m_nextSerial = 1;
    m_slots[fd] = { &watcher, m_nextSerial };
    return true;
}

bool EventPoller::Watch(int fd, std::uint32_t events, Watcher& watcher)
{
    // A slot that already belongs to this watcher keeps its serial, which is what keeps its posted
    // tokens valid.
    bool tracked = fd >= 0 && std::size_t(fd) < m_slots.size() && m_slots[fd].watcher == &watcher;
    if (!tracked && !Track(fd, watcher))
        return false;
    epoll_event event {};
    event.events = events;
    event.data.u64 = tokenOf(fd, m_slots[fd].serial);
    if (epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
        // Only a slot made by this call is undone; one from an earlier Track stays.
        if (!tracked)
            m_slots[fd] = {};
        return false;
    }
    return true;
}

bool EventPoller::ChangeEvents(int fd, std::uint32_t events)
{
    if (fd < 0 || std::size_t(fd) >= m_slots.size() || !m_slots[fd].watcher) {
        errno = EBADF;
        return false;
    }
    epoll_event event {};
    event.events = events;
    // EPOLL_CTL_MOD replaces the stored data too, so the token has to be supplied again.
    event.data.u64 = tokenOf(fd, m_slots[fd].serial);
    return epoll_ctl(m_epollFd, EPOLL_CTL_MOD, fd, &event) == 0;
}

void EventPoller::Unwatch(int fd)
{
    if (fd < 0 || std::size_t(fd) >= m_slots.size() || !m_slots[fd].watcher)
        return;
    epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
    // This also voids events already fetched in the current batch and follow-ups still queued for
    // the descriptor.
    m_slots[fd] = {};
}

void EventPoller::Forget(int fd)
{
    if (fd >= 0 && std::size_t(fd) < m_slots.size())
        m_slots[fd] = {};
}

void EventPoller::Post(int fd)
{
    if (fd < 0 || std::size_t(fd) >= m_slots.size() || !m_slots[fd].watcher)
        return;
    m_followUps.push_back(tokenOf(fd, m_slots[fd].serial));
    scheduleFinish();
}

void EventPoller::ReleaseAfterTurn(std::shared_ptr<void> object)
{
    m_releases.push_back(std::move(object));
    scheduleFinish();
}

void EventPoller::scheduleFinish()
{
    // Within a turn, finishTurn is still to come; outside one, a single queued call serves every
    // request made before it runs.
    if (m_depth > 0 || m_finishScheduled)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    m_finishScheduled = true;
    QMetaObject::invokeMethod(application, [this] {
        m_finishScheduled = false;
        // Balances the decrement in finishTurn and keeps posts made by follow-ups from scheduling
        // another call meanwhile.
        ++m_depth;
        finishTurn();
    }, Qt::QueuedConnection);
}

void EventPoller::runTurns()
{
    ++m_depth;
    for (int round = 0; round < kMaxRounds; ++round) {
        epoll_event events[kBatchSize];
        // The timeout of 0 collects only what is ready, so Qt's loop is never blocked here.
        int count = epoll_wait(m_epollFd, events, kBatchSize, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        for (int i = 0; i < count; ++i) {
            // Looked up for each event, since a handler earlier in the batch may have dropped this
            // watcher.
            if (Watcher* watcher = watcherOf(events[i].data.u64))
                watcher->OnReady(events[i].events);
        }
        runFollowUps();
        // A short batch means nothing else was waiting; later events wake the
        // notifier again.
        if (count < kBatchSize)
            break;
    }
    finishTurn();
}

EventPoller::Watcher* EventPoller::watcherOf(std::uint64_t token) const
{
    auto fd = std::size_t(token & 0xffffffffu);
    auto serial = std::uint32_t(token >> 32);
    return fd < m_slots.size() && m_slots[fd].serial == serial ? m_slots[fd].watcher : nullptr;
}

void EventPoller::runFollowUps()
{
    std::vector<std::uint64_t> due;
    for (int pass = 0; pass < kMaxFollowUpPasses && !m_followUps.empty(); ++pass) {
        // The swap lets handlers post while this list is walked; their tokens wait for the next
        // pass.
        due.swap(m_followUps);
        for (std::uint64_t token : due) {
            if (Watcher* watcher = watcherOf(token))
                watcher->OnFollowUp();
        }
        due.clear();
    }
}

void EventPoller::finishTurn()
{
    runFollowUps();
    --m_depth;
    if (m_depth > 0)
        return;
    // Objects released by handlers of a nested event loop stay until the
    // outermost turn is over, as those handlers' callers may still run.
    std::vector<std::shared_ptr<void>> releases;
    // Moved to a local first, because a destructor may call ReleaseAfterTurn and add to m_releases
    // during the clearing.
    releases.swap(m_releases);
    releases.clear();
    // Follow-ups left over after the pass limit were posted while the depth was above 0 and so
    // scheduled nothing themselves.
    if (!m_followUps.empty() || !m_releases.empty())
        scheduleFinish();
}

}
