/*
 * Tests the server socket and its connections over real loopback TCP. Each connection records what
 * it sees in the EchoServer that created it, and the tests read the counters and errors there.
 * Checks for something that must happen wait for a condition with a deadline; fixed pauses stand
 * where the point is that nothing happens. The server's limits and its port are set before
 * listening starts, because they take effect from there.
 */
#include "platform/ServerSocket.h"
#include "platform/TCPSocket.h"
#include "support/EventLoopWait.h"
#include "support/LoopbackClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using testsupport::LoopbackClient;
using testsupport::pumpEvents;
using testsupport::waitUntil;

namespace {

// A ceiling and not a delay: a wait ends as soon as its condition holds, so only a failing test
// takes this long.
constexpr int kWaitMs = 5000;

class EchoServer;

// Echoes each arrival back, or sends the server's fixed reply instead.
class EchoSocket : public platform::TCPSocket {
public:
    explicit EchoSocket(EchoServer& server) : m_server(server) { }

protected:
    void Event_DataAvailable() override;
    void Event_SendComplete(bool userAborted) override;
    void Event_Error(std::int64_t code) override;

private:
    // The server creates its connections itself and has to outlive them, as every event writes
    // through this reference.
    EchoServer& m_server;
};

// Keeps what all its connections saw, so that tests can look at it.
class EchoServer : public platform::ServerSocket {
public:
    // Port 0 lets the system choose a free port, so tests do not collide; BoundPort tells which
    // one it became.
    EchoServer() { Port = 0; }

    // While empty, each connection echoes what it reads; otherwise this is sent for every arrival,
    // whatever the client wrote.
    std::string m_reply;
    bool m_closeAfterSend { false };
    int m_socketsAsked { 0 };
    int m_arrivals { 0 };
    int m_sendCompletes { 0 };
    std::string m_received;
    std::vector<std::int64_t> m_serverErrors;
    std::vector<std::int64_t> m_connectionErrors;

protected:
    std::shared_ptr<platform::TCPSocket> Event_AddSocket() override
    {
        // Counts sockets asked for, including those that wait in the pool and have no client yet.
        ++m_socketsAsked;
        return std::make_shared<EchoSocket>(*this);
    }
    void Event_Error(std::int64_t code) override { m_serverErrors.push_back(code); }
};

void EchoSocket::Event_DataAvailable()
{
    std::string data = ReadAll();
    ++m_server.m_arrivals;
    m_server.m_received += data;
    Write(m_server.m_reply.empty() ? data : m_server.m_reply);
}

void EchoSocket::Event_SendComplete(bool)
{
    // Counted before the close, so a client that has seen the end of the stream finds the count
    // already up to date.
    ++m_server.m_sendCompletes;
    if (m_server.m_closeAfterSend)
        Close();
}

void EchoSocket::Event_Error(std::int64_t code) { m_server.m_connectionErrors.push_back(code); }

class SocketTest : public testing::Test {
protected:
    void listen()
    {
        m_server.Listen();
        ASSERT_TRUE(m_server.IsListening());
        ASSERT_NE(m_server.BoundPort(), 0);
    }

    // Whether a new client gets its bytes echoed.
    bool echoes(const std::string& text)
    {
        LoopbackClient client;
        // The order matters: each step runs only if the one before succeeded, and receive is told
        // how many bytes to expect.
        return client.connect(m_server.BoundPort()) && client.send(text) && client.receive(text.size()).bytes == text;
    }

    EchoServer m_server;
};

TEST_F(SocketTest, EachArrivalRaisesDataAvailable)
{
    listen();
    LoopbackClient client;
    ASSERT_TRUE(client.connect(m_server.BoundPort()));

    ASSERT_TRUE(client.send("abc"));
    // TCP keeps no message boundaries. Without this wait "abc" and "def" could reach the server as
    // one arrival, and the count would stay at 1.
    ASSERT_TRUE(waitUntil([&] { return m_server.m_arrivals == 1; }, kWaitMs));
    ASSERT_TRUE(client.send("def"));
    ASSERT_TRUE(waitUntil([&] { return m_server.m_arrivals == 2; }, kWaitMs));

    EXPECT_EQ(m_server.m_received, "abcdef");
    EXPECT_EQ(client.receive(6).bytes, "abcdef");
}

TEST_F(SocketTest, SendCompleteComesOnceThenTheClientSeesTheClose)
{
    struct Case {
        const char* name;
        std::size_t replySize;
        // The client ends its side first: what is queued must still go.
        bool clientShutsDownFirst;
    };
    const Case cases[] = {
        { "small reply", 5, false },
        { "reply larger than the socket buffers", 8 * 1024 * 1024, false },
        { "large reply after the client's end of stream", 8 * 1024 * 1024, true },
    };
    m_server.m_closeAfterSend = true;
    listen();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The server is shared by all the cases, so the count starts again for each one.
        m_server.m_sendCompletes = 0;
        m_server.m_reply = std::string(test.replySize, 'r');
        LoopbackClient client;
        ASSERT_TRUE(client.connect(m_server.BoundPort()));
        ASSERT_TRUE(client.send("go"));
        if (test.clientShutsDownFirst)
            client.shutdownWrite();

        LoopbackClient::Received received = client.receiveUntilClosed(kWaitMs);

        EXPECT_TRUE(received.closed);
        EXPECT_EQ(received.bytes.size(), test.replySize);
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of 8 MiB.
        EXPECT_TRUE(received.bytes == m_server.m_reply);
        EXPECT_EQ(m_server.m_sendCompletes, 1);
        // The client may see the close before the server has dropped the connection, so this waits
        // and does not check at once.
        EXPECT_TRUE(waitUntil([&] { return m_server.ActiveConnections() == 0; }, kWaitMs));
    }
    EXPECT_TRUE(m_server.m_connectionErrors.empty());
}

TEST_F(SocketTest, PoolKeepsReadySocketsSoIdleClientsBlockNoOne)
{
    // Set before listen(), which asks for this many sockets before any client has come.
    m_server.MinimumSocketsAvailable = 3;
    listen();
    EXPECT_EQ(m_server.m_socketsAsked, 3);

    std::vector<std::unique_ptr<LoopbackClient>> idle;
    for (int i = 0; i < 10; ++i) {
        idle.push_back(std::make_unique<LoopbackClient>());
        ASSERT_TRUE(idle.back()->connect(m_server.BoundPort()));
    }
    ASSERT_TRUE(waitUntil([&] { return m_server.ActiveConnections() == 10; }, kWaitMs));
    // Three for the pool at the start, then one replacement for each of the ten clients that took
    // one: 3 + 10 = 13.
    EXPECT_EQ(m_server.m_socketsAsked, 13);

    EXPECT_TRUE(echoes("eleventh"));

    // Clients that leave are dropped from the connections the server holds.
    idle.clear();
    EXPECT_TRUE(waitUntil([&] { return m_server.ActiveConnections() == 0; }, kWaitMs));
}

TEST_F(SocketTest, MaximumSocketsConnectedHoldsBackTheNextClient)
{
    m_server.MaximumSocketsConnected = 1;
    listen();
    LoopbackClient first;
    ASSERT_TRUE(first.connect(m_server.BoundPort()));
    ASSERT_TRUE(waitUntil([&] { return m_server.ActiveConnections() == 1; }, kWaitMs));

    LoopbackClient second;
    // Succeeds although the server holds the client back: the system completes the connection in
    // the backlog and keeps the bytes sent until the server accepts it.
    ASSERT_TRUE(second.connect(m_server.BoundPort()));
    ASSERT_TRUE(second.send("next"));
    // Has to wait out its 300 ms to pass, since the expected result is that nothing comes.
    EXPECT_EQ(second.receive(4, 300).bytes, "");
    EXPECT_EQ(m_server.ActiveConnections(), 1);

    first.close();
    // Closing the first client frees the only place, and the bytes sent earlier are read and
    // echoed without being sent again.
    EXPECT_EQ(second.receive(4, kWaitMs).bytes, "next");
}

TEST_F(SocketTest, StopListeningLetsConnectionsInUseFinish)
{
    listen();
    // Taken while the server listens, because the late client needs the number after listening has
    // ended.
    std::uint16_t port = m_server.BoundPort();
    LoopbackClient inUse;
    ASSERT_TRUE(inUse.connect(port));
    ASSERT_TRUE(waitUntil([&] { return m_server.ActiveConnections() == 1; }, kWaitMs));

    m_server.StopListening();

    EXPECT_FALSE(m_server.IsListening());
    LoopbackClient late;
    EXPECT_FALSE(late.connect(port));
    ASSERT_TRUE(inUse.send("still here"));
    EXPECT_EQ(inUse.receive(10).bytes, "still here");
}

TEST_F(SocketTest, PortTakenIsReportedFromTheEventLoopAndListeningStops)
{
    EchoServer holder;
    holder.Listen();
    ASSERT_TRUE(holder.IsListening());
    m_server.Port = holder.BoundPort();

    m_server.Listen();

    // Checked before the event loop turns, which tells an error raised later from one raised
    // during the call.
    EXPECT_TRUE(m_server.m_serverErrors.empty()) << "raised from inside Listen";
    EXPECT_FALSE(m_server.IsListening());
    ASSERT_TRUE(waitUntil([&] { return !m_server.m_serverErrors.empty(); }, kWaitMs));
    EXPECT_EQ(m_server.m_serverErrors.front(), EADDRINUSE);
    // Longer than the pause after a shortage: nothing tries again by itself.
    pumpEvents(800);
    EXPECT_EQ(m_server.m_serverErrors.size(), 1u);
    EXPECT_FALSE(m_server.IsListening());
    // Listening never began, so the pool was not filled.
    EXPECT_EQ(m_server.m_socketsAsked, 0);
}

// Lowers the soft open-file limit for one test and puts it back afterwards.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t soft)
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        // Copies the saved limits and changes only the soft one. The hard limit stays, so the
        // destructor may raise the soft limit again without privileges.
        rlimit lowered = m_saved;
        lowered.rlim_cur = soft;
        m_applied = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool applied() const { return m_applied; }

private:
    rlimit m_saved {};
    bool m_applied { false };
};

// Restores SIGPIPE's default action for one test, so that a write that
// raises it ends the test process.
class DefaultSigpipe {
public:
    DefaultSigpipe() : m_previous(std::signal(SIGPIPE, SIG_DFL)) { }
    ~DefaultSigpipe() { std::signal(SIGPIPE, m_previous); }

private:
    void (*m_previous)(int);
};

// Returns the highest descriptor number and not how many are open, because the limit applies to
// the number. If 20 is the highest, a limit of 36 allows descriptors up to 35. It reads /proc, so
// it needs Linux.
int highestOpenDescriptor()
{
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    return highest;
}

TEST_F(SocketTest, RunningOutOfDescriptorsIsWaitedOutWithoutError)
{
    listen();
    std::vector<int> waiting;
    {
        // Lives only in this block: the old limit is back before the last check, which needs
        // descriptors for a new client and its connection.
        OpenFileLimit limit(rlim_t(highestOpenDescriptor() + 16));
        ASSERT_TRUE(limit.applied());
        // Clients connect without the loop running, until no descriptor is
        // left: the server finds them in its backlog with none to accept into.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(m_server.BoundPort());
        for (;;) {
            // Non-blocking, so that connect returns at once; the server cannot accept anyone while
            // its loop stands still.
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            // The way out of the loop: with the limit reached, socket() fails.
            if (fd < 0)
                break;
            waiting.push_back(fd);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        ASSERT_FALSE(waiting.empty());

        pumpEvents(300);

        // The clients are in the backlog, but accepting one would need a descriptor, and none is
        // left.
        EXPECT_EQ(m_server.ActiveConnections(), 0);
        EXPECT_TRUE(m_server.m_serverErrors.empty());
        EXPECT_TRUE(m_server.IsListening());
        for (int fd : waiting)
            ::close(fd);
    }

    // No one calls Listen again, so the server must have resumed accepting by itself.
    EXPECT_TRUE(echoes("back again"));
    EXPECT_TRUE(m_server.m_serverErrors.empty());
}

TEST_F(SocketTest, PeerResetIsAnErrorOfThatConnectionOnly)
{
    struct Case {
        const char* name;
        // Otherwise the reset reaches the server with the request, so that
        // the reply is written to a connection already gone.
        bool resetWhileReplyIsSent;
    };
    const Case cases[] = {
        { "reset while the reply is being sent", true },
        { "reset before the reply is written", false },
    };
    // Far more than the socket buffers hold, so the reply is still being sent when the reset
    // comes.
    m_server.m_reply = std::string(32 * 1024 * 1024, 'r');
    listen();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_server.m_connectionErrors.clear();
        {
            // Without MSG_NOSIGNAL the write would end the process here.
            DefaultSigpipe sigpipe;
            LoopbackClient client;
            ASSERT_TRUE(client.connect(m_server.BoundPort()));
            ASSERT_TRUE(client.send("go"));
            if (test.resetWhileReplyIsSent) {
                // A first byte proves that the reply has begun before the reset goes out.
                ASSERT_FALSE(client.receive(1).bytes.empty());
            }
            client.reset();
            EXPECT_TRUE(waitUntil([&] { return !m_server.m_connectionErrors.empty(); }, kWaitMs));
            // Leaves time for a second report of the same reset, so that the count of one below
            // means something.
            pumpEvents(50);
        }
        ASSERT_EQ(m_server.m_connectionErrors.size(), 1u);
        std::int64_t code = m_server.m_connectionErrors.front();
        // Which code comes depends on whether the reset itself is reported or a write to the
        // connection it has already ended.
        EXPECT_TRUE(code == ECONNRESET || code == EPIPE) << code;
        EXPECT_TRUE(waitUntil([&] { return m_server.ActiveConnections() == 0; }, kWaitMs));
    }
    EXPECT_TRUE(m_server.m_serverErrors.empty());
    EXPECT_TRUE(m_server.IsListening());
}

}
