/*
 * Runs an Xvfb child process and learns over a pipe which display it took. start() hands the write
 * end to the child, then reads digits from the other end until a line end or the deadline. A
 * number of "3" is kept as ":3"; if no number arrives, the child is stopped and the name stays as
 * it was.
 */
#include "support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <chrono>

namespace testsupport {

namespace {

// What the server writes on the pipe once it is ready: its display number
// and a line end.
std::string ReadDisplayNumber(int fd, int timeoutMs)
{
    // One deadline covers the whole number, so bytes that trickle in singly cannot stretch the
    // wait beyond timeoutMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string number;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry { fd, POLLIN, 0 };
        if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0)
            return "";
        char c = 0;
        if (::read(fd, &c, 1) != 1)
            return "";
        if (c == '\n')
            return number;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return "";
        number += c;
    }
}

}

XvfbServer::~XvfbServer() { m_process.stop(); }

bool XvfbServer::start(int timeoutMs)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    // Only the write end goes to the server.
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const bool started = m_process.start(
        { "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp" },
        {}, "/dev/null");
    ::close(fds[1]);
    // This process's write end is closed by now, so a server that exits early leaves the pipe
    // without a writer: read returns 0 and the wait ends before the timeout.
    const std::string number = started ? ReadDisplayNumber(fds[0], timeoutMs) : "";
    ::close(fds[0]);
    if (number.empty()) {
        m_process.stop();
        return false;
    }
    m_displayName = ":" + number;
    return true;
}

}
