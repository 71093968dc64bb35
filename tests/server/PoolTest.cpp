/*
 * Checks that clients which connect and say nothing do not keep the server from answering others.
 * Each test opens its silent connections, pumps events so that the server can take them in, and
 * then fetches the key over one more connection. With ten idle clients it also makes sure that
 * they can still be served afterwards.
 */
#include "KeyServerExchange.h"
#include "KeyServerFixture.h"

#include "support/EventLoopWait.h"
#include "support/LoopbackClient.h"

#include <array>
#include <memory>
#include <vector>

using testsupport::LoopbackClient;
using testsupport::TempHome;
using testsupport::fetch;
using testsupport::getRequest;
using testsupport::kKeyServerPort;
using testsupport::keyNameForThisYear;
using testsupport::keyRecordOf;
using testsupport::replyWith;
using testsupport::withoutKeyText;

namespace {

// Long enough for the server in this process to have accepted the clients.
constexpr int kSettleMs = 300;

class PoolTest : public testsupport::KeyServerFixture {
protected:
    void SetUp() override
    {
        KeyServerFixture::SetUp();
        Home().AddKey(m_key, m_text);
    }

    void expectKeyReply(const std::string& reply) const
    {
        const std::string expected = replyWith(keyRecordOf(m_key, m_text));
        // The reply is masked on a failure, which a comparison with EXPECT_EQ would not do.
        EXPECT_TRUE(reply == expected) << withoutKeyText(reply);
    }

    const std::string m_key = keyNameForThisYear("pool");
    const std::string m_text = TempHome::KeyText(4000, 'P');
};

TEST_F(PoolTest, AnEleventhClientIsServedWhileTenConnectionsSitIdle)
{
    StartProgram();
    ASSERT_TRUE(ServerListens());
    std::array<LoopbackClient, 10> idle;
    for (LoopbackClient& client : idle)
        ASSERT_TRUE(client.connect(kKeyServerPort));
    testsupport::pumpEvents(kSettleMs);

    expectKeyReply(fetch(getRequest(m_key)).reply);

    // The idle ones were taken in and kept: each is still open and answered.
    for (LoopbackClient& client : idle) {
        // Looked at before sending, because the server closes the connection after its reply and a
        // later look could not tell the two apart.
        EXPECT_FALSE(client.receive(1, 0).closed);
        ASSERT_TRUE(client.send(getRequest(m_key)));
        expectKeyReply(client.receiveUntilClosed().bytes);
    }
}

TEST_F(PoolTest, FiveHundredSilentClientsDoNotStopTheNextGet)
{
    StartProgram();
    ASSERT_TRUE(ServerListens());
    // Holds the clients until the test ends, so all 500 connections are still open during the
    // fetch below.
    std::vector<std::unique_ptr<LoopbackClient>> silent;
    for (int i = 0; i < 500; ++i) {
        silent.push_back(std::make_unique<LoopbackClient>());
        ASSERT_TRUE(silent.back()->connect(kKeyServerPort)) << "client " << i;
    }
    testsupport::pumpEvents(kSettleMs);

    expectKeyReply(fetch(getRequest(m_key)).reply);
}

}
