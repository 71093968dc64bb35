#include "KeyServerExchange.h"

#include "platform/Beep.h"
#include "support/EventLoopWait.h"
#include "support/LoopbackClient.h"
#include "support/ProgramFixture.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using testsupport::LoopbackClient;
using testsupport::TempHome;
using testsupport::getRequest;
using testsupport::kKeyServerPort;
using testsupport::keyNameForThisYear;

namespace {

// Another program listening on the server's port. A listening socket keeps
// the port from any other whatever their options; SO_REUSEADDR only lets the
// holder in while connections of earlier runs wait out TIME_WAIT on the port,
// which would refuse it for a minute after every answered request.
class PortHolder {
public:
    ~PortHolder() { release(); }

    // Other runs of these tests may hold the port for a moment, so this tries
    // until the time runs out.
    bool take(const char* address, int timeoutMs)
    {
        return testsupport::waitUntil([&] {
            m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            int on = 1;
            setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            sockaddr_in where {};
            where.sin_family = AF_INET;
            where.sin_port = htons(kKeyServerPort);
            inet_pton(AF_INET, address, &where.sin_addr);
            if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0
                && ::listen(m_fd, 8) == 0)
                return true;
            release();
            return false;
        }, timeoutMs);
    }

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd { -1 };
};

class PortTakenTest : public testsupport::ProgramFixture, public ::testing::WithParamInterface<const char*> { };

TEST_P(PortTakenTest, OneBoxTellsItAndTheServerNeverListensAgain)
{
    const std::string key = keyNameForThisYear("taken");
    Home().AddKey(key, TempHome::KeyText(4000, 'T'));
    PortHolder holder;
    ASSERT_TRUE(holder.take(GetParam(), 30000));

    Window1& window = StartProgram();
    // The failure is told from the event loop, once the start is over.
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !messageBoxes.empty(); }, 5000));
    testsupport::pumpEvents(300);
    EXPECT_EQ(messageBoxes, std::vector<std::string> { "Server Error: " + std::to_string(EADDRINUSE) });
    EXPECT_EQ(window.PopupMenu1().RowCount(), 1);
    EXPECT_EQ(window.PopupMenu1().Text(), key);

    holder.release();
    // Longer than the pause the server takes after a shortage of descriptors.
    testsupport::pumpEvents(1000);
    const int beeps = platform::BeepCount();
    LoopbackClient client;
    if (client.connect(kKeyServerPort, 1000)) {
        ASSERT_TRUE(client.send(getRequest(key)));
        EXPECT_EQ(client.receiveUntilClosed(1000).bytes.size(), 0u)
            << "with no beep here, another process on this machine answered on the port";
    }
    EXPECT_EQ(platform::BeepCount(), beeps);
    EXPECT_EQ(messageBoxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(HolderAddress, PortTakenTest, ::testing::Values("127.0.0.1", "0.0.0.0"),
    [](const ::testing::TestParamInfo<const char*>& address) {
        return std::string(address.param) == "0.0.0.0" ? "AnyAddress" : "Loopback";
    });

}
