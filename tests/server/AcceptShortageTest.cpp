/*
 * Runs the key server in this process short of file descriptors for a while and checks that it
 * recovers. The client sockets are made first, the limit is then lowered to just above them, and
 * only then do they connect, so that accepting them uses up what is left. Once the clients are
 * closed and the limit object is gone, a normal request must get the whole key and no message box
 * may have been shown.
 */
#include "KeyServerExchange.h"
#include "KeyServerFixture.h"

#include "support/EventLoopWait.h"
#include "support/OpenFileLimit.h"
#include "support/ProcessGauges.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using testsupport::TempHome;
using testsupport::fetch;
using testsupport::getRequest;
using testsupport::kKeyServerPort;
using testsupport::keyNameForThisYear;
using testsupport::keyRecordOf;
using testsupport::replyWith;
using testsupport::withoutKeyText;

namespace {

// Client sockets made while descriptors are plenty, connected once they are short.
class HeldClients {
public:
    explicit HeldClients(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            m_fds.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    }
    ~HeldClients() { release(); }

    bool connectAll()
    {
        sockaddr_in server {};
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(kKeyServerPort);
        for (int fd : m_fds) {
            // The sockets do not block, so EINPROGRESS is a connection under way and no failure.
            // Waiting here would not help: the server runs in this process and accepts only while
            // events are pumped.
            if (fd < 0
                || (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0 && errno != EINPROGRESS))
                return false;
        }
        return true;
    }

    void release()
    {
        for (int fd : m_fds) {
            if (fd >= 0)
                ::close(fd);
        }
        // Emptying the list keeps the destructor from closing the same numbers again, which could
        // by then belong to other files.
        m_fds.clear();
    }

private:
    std::vector<int> m_fds;
};

class AcceptShortageTest : public testsupport::KeyServerFixture { };

TEST_F(AcceptShortageTest, RunningOutOfDescriptorsForAWhileShowsNoBoxAndTheServerAnswersAgain)
{
    const std::string key = keyNameForThisYear("shortage");
    const std::string text = TempHome::KeyText(4000, 'S');
    Home().AddKey(key, text);
    StartProgram();
    ASSERT_TRUE(ServerListens());

    // Enough clients to fill every gap below the highest descriptor and to go
    // well past the few left free under the limit.
    const std::size_t gaps = std::size_t(testsupport::highestOpenDescriptor() + 1) - testsupport::openDescriptorCount();
    constexpr int kFreeUnderLimit = 4;
    HeldClients clients(gaps + kFreeUnderLimit + 40);
    {
        // Measured after the clients were made, so their sockets count. With 64 as the highest
        // descriptor the limit is 69, which leaves 65 to 68 for the server.
        testsupport::OpenFileLimit limit(rlim_t(testsupport::highestOpenDescriptor() + 1 + kFreeUnderLimit));
        ASSERT_TRUE(limit.applied());
        ASSERT_TRUE(clients.connectAll());
        testsupport::pumpEvents(300);

        // The server has taken every descriptor it could and the other clients wait.
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Copied at once, since later calls may change errno.
        const int probeError = errno;
        if (probe >= 0)
            ::close(probe);
        EXPECT_EQ(probe, -1);
        EXPECT_EQ(probeError, EMFILE);
        clients.release();
    }

    // This needs descriptors for both ends of the connection, so it stands outside the block that
    // holds the limit.
    const testsupport::Exchange exchange = fetch(getRequest(key));
    EXPECT_TRUE(exchange.reply == replyWith(keyRecordOf(key, text))) << withoutKeyText(exchange.reply);
    EXPECT_EQ(messageBoxes, std::vector<std::string> {});
}

}
