/*
 * Checks how one connection lives from its arrival to its closing, with the server and the clients
 * sharing this process. Two keys are put in place before the program starts, and each test then
 * sends raw bytes and compares the reply, the closing and the number of beeps. Together the tests
 * fix that bytes which are no GET leave the connection open, that a GET is judged on its first
 * arrival alone, and that the selection counts when the request comes in and not when the client
 * connects.
 */
#include "KeyServerExchange.h"
#include "KeyServerFixture.h"

#include "platform/Beep.h"
#include "server/HTTPConnection.h"
#include "support/EventLoopWait.h"
#include "support/LoopbackClient.h"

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

// Compared byte for byte, accents included, since the length in the reply header counts bytes.
const std::string kNotSelected = "<ERR>-4</ERR><ERRH>La clef demandée n'est pas celle indiquée dans le menu "
                                 "de l'application de l'ordinateur !</ERRH>";

// Long enough for the server in this process to have read what was sent.
constexpr int kSettleMs = 300;

class ConnectionTest : public testsupport::KeyServerFixture {
protected:
    void SetUp() override
    {
        KeyServerFixture::SetUp();
        Home().AddKey(m_first, m_firstText);
        Home().AddKey(m_second, m_secondText);
    }

    const std::string m_first = keyNameForThisYear("first");
    const std::string m_firstText = TempHome::KeyText(4000, 'A');
    const std::string m_second = keyNameForThisYear("second");
    const std::string m_secondText = TempHome::KeyText(4000, 'B');
};

TEST_F(ConnectionTest, AnArrivalThatIsNoGetGetsNothingAndALaterGetIsAnswered)
{
    StartProgram();
    ASSERT_TRUE(ServerListens());
    const std::pair<const char*, std::string> arrivals[] = {
        { "POST", "POST /" + m_first + " HTTP/1.1\r\n\r\n" },
        { "HEAD", "HEAD /" + m_first + " HTTP/1.1\r\n\r\n" },
        { "lower case get", "get /" + m_first + " HTTP/1.1\r\n\r\n" },
        { "a longer method", "GETS /" + m_first + " HTTP/1.1\r\n\r\n" },
        { "a blank before GET", " GET /" + m_first + " HTTP/1.1\r\n\r\n" },
        { "an empty request line", "\r\n" },
    };
    // A new client for each arrival, so that no case depends on what an earlier one left behind.
    for (const auto& [what, arrival] : arrivals) {
        SCOPED_TRACE(what);
        LoopbackClient client;
        ASSERT_TRUE(client.connect(kKeyServerPort));
        // The counter runs on through the whole process, so only the difference from this value
        // tells anything.
        const int beeps = platform::BeepCount();
        ASSERT_TRUE(client.send(arrival));
        LoopbackClient::Received nothing = client.receive(1, kSettleMs);
        EXPECT_EQ(nothing.bytes, "");
        // Still open is what matters here: the GET below goes over this same connection.
        EXPECT_FALSE(nothing.closed);
        EXPECT_EQ(platform::BeepCount(), beeps);

        ASSERT_TRUE(client.send(getRequest(m_first)));
        LoopbackClient::Received answer = client.receiveUntilClosed();
        EXPECT_TRUE(answer.bytes == replyWith(keyRecordOf(m_first, m_firstText))) << withoutKeyText(answer.bytes);
        EXPECT_TRUE(answer.closed);
        // One more than before the first arrival, so the GET alone has beeped.
        EXPECT_EQ(platform::BeepCount(), beeps + 1);
    }

    // The socket never raises an empty arrival, so it is handed over directly.
    HTTPConnection unconnected;
    const int beeps = platform::BeepCount();
    unconnected.ProcessHeaders("");
    EXPECT_EQ(platform::BeepCount(), beeps);
}

TEST_F(ConnectionTest, ARequestSplitInsideTheKeyNameIsAnsweredForItsFirstPartOnly)
{
    StartProgram();
    ASSERT_TRUE(ServerListens());
    const std::string request = getRequest(m_first);
    // "GET /" has 5 characters, so the cut is at 8 and the first part ends after three characters
    // of the key name, with no blank or line end behind them.
    const std::size_t cut = std::string("GET /").size() + 3;
    LoopbackClient client;
    ASSERT_TRUE(client.connect(kKeyServerPort));
    const int beeps = platform::BeepCount();
    ASSERT_TRUE(client.send(request.substr(0, cut)));
    LoopbackClient::Received answer = client.receiveUntilClosed();
    // The three characters are taken as the whole name, which is not the selected one. The server
    // does not wait for the rest.
    EXPECT_EQ(answer.bytes, replyWith(kNotSelected));
    EXPECT_TRUE(answer.closed);

    // The connection is gone: the rest may not even be sent, and is never answered.
    client.send(request.substr(cut), kSettleMs);
    testsupport::pumpEvents(kSettleMs);
    EXPECT_EQ(client.receiveUntilClosed(kSettleMs).bytes, "");
    // Counted from before the first part: a second beep would mean that the rest had been handled
    // as a request of its own.
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
}

TEST_F(ConnectionTest, EachRequestIsComparedWithTheSelectionAtItsArrival)
{
    Window1& window = StartProgram();
    ASSERT_TRUE(ServerListens());
    // The test relies on the first key being selected at the start. Were it the second, the change
    // below would change nothing.
    ASSERT_EQ(window.PopupMenu1().Text(), m_first);
    EXPECT_TRUE(fetch(getRequest(m_first)).reply == replyWith(keyRecordOf(m_first, m_firstText)));

    // Opened while the first key was selected, asking once the second is.
    LoopbackClient early;
    ASSERT_TRUE(early.connect(kKeyServerPort));
    // Lets the server accept the client while the first key is still selected. Without this the
    // connection might be taken in only after the change, and the test would no longer tell the
    // two moments apart.
    testsupport::pumpEvents(kSettleMs);
    window.PopupMenu1().SetListIndex(1);
    ASSERT_EQ(window.PopupMenu1().Text(), m_second);

    ASSERT_TRUE(early.send(getRequest(m_first)));
    EXPECT_EQ(early.receiveUntilClosed().bytes, replyWith(kNotSelected));
    EXPECT_TRUE(fetch(getRequest(m_second)).reply == replyWith(keyRecordOf(m_second, m_secondText)));
    // A new connection is refused the first key as well, so the refusal above does not come from
    // the early client's age.
    EXPECT_EQ(fetch(getRequest(m_first)).reply, replyWith(kNotSelected));
}

}
