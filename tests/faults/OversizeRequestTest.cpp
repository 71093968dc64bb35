/*
 * Checks that request lines that are huge or very slow cost the key server neither memory nor its
 * other clients. The first test sends a line of 8 MiB without an end, as GET and then as PUT, and
 * compares the memory in use before and after. The second sends a line byte by byte and has
 * another client fetch the key after each byte. Clients and server share one process, so the
 * memory figures cover both sides.
 */
#include "faults/KeyServerFixture.h"

#include "support/ProcessGauges.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

using common::ErrorCode;
using testsupport::ClientCrowd;
using testsupport::HttpReply;
using testsupport::pumpEvents;
using testsupport::residentBytes;
using testsupport::residentBytesInUse;

namespace faults {

namespace {

class OversizeRequestTest : public KeyServerFixture { };

TEST_F(OversizeRequestTest, EightMegabytesWithoutCarriageReturnAreOneLineAndNeverKept)
{
    constexpr std::size_t kLineBytes = 8 * 1024 * 1024;
    struct Case {
        const char* method;
        // A GET is answered at its first arrival, and the connection closes.
        bool answered;
    };
    const Case cases[] = { { "GET", true }, { "PUT", false } };
    StartWithKey();
    ASSERT_TRUE(NoMessageBox());

    for (const Case& test : cases) {
        SCOPED_TRACE(test.method);
        const std::size_t rssBefore = residentBytes();
        const std::size_t inUseBefore = residentBytesInUse();
        std::size_t taken = 0;
        ClientCrowd::Client client;
        {
            // This scope ends before memory is measured again, so that the crowd's own buffers are
            // not mistaken for something the server kept.
            ClientCrowd crowd(common::kServerPort);
            ASSERT_EQ(crowd.open(1), 1u);
            // Once the server has answered and closed, the rest of the line
            // is refused: the sending is not looked at.
            crowd.send(std::string(test.method) + " /" + std::string(kLineBytes, 'a'), kWaitMs);
            taken = crowd.clients().front().sent;
            if (test.answered)
                crowd.receiveUntilClosed(kWaitMs);
            else
                crowd.receive(1, 200);
            // Copied out because the checks run after the crowd is gone; its closed flag tells the
            // state before the client left.
            client = crowd.clients().front();
        }
        // Gives the server time to notice that the client left and to release the connection
        // before the second measurement.
        pumpEvents(200);
        const std::size_t rssAfter = residentBytes();
        const std::size_t inUseAfter = residentBytesInUse();

        if (test.answered) {
            EXPECT_TRUE(client.closed);
            HttpReply reply = HttpReply::Parse(client.received);
            EXPECT_TRUE(reply.whole);
            EXPECT_EQ(reply.body, common::errorRecord(ErrorCode::KeyNotTheSelectedOne));
        } else {
            // The five extra bytes are "PUT /", so the server must have taken all 8,388,613 bytes
            // without answering.
            EXPECT_EQ(taken, kLineBytes + 5);
            EXPECT_EQ(client.received, "");
            EXPECT_FALSE(client.closed);
        }
        std::printf("[figure] 8 MB %s line without CR: %zu bytes taken before %s; resident memory %.1f MB "
                    "before, %.1f MB after (in use once the allocator gave back its free memory: %.1f MB before, "
                    "%.1f MB after)\n",
            test.method, taken, test.answered ? "the answer and close" : "the client left", double(rssBefore) / 1e6,
            double(rssAfter) / 1e6, double(inUseBefore) / 1e6, double(inUseAfter) / 1e6);
        // Keeping the line, or a copy of it, would show as 8 MB more.
        EXPECT_LT(inUseAfter, inUseBefore + kLineBytes / 4);
    }
    EXPECT_TRUE(KeyComesBackWhole());
    EXPECT_TRUE(NoMessageBox());
}

TEST_F(OversizeRequestTest, ARequestLineTricklingInHoldsNoOtherClientBack)
{
    constexpr int kByteIntervalMs = 50;
    StartWithKey();
    ASSERT_TRUE(NoMessageBox());
    const std::string line = RequestFor("/" + m_keyName).substr(0, 20);
    ClientCrowd slow(common::kServerPort);
    ASSERT_EQ(slow.open(1), 1u);

    int served = 0;
    double worstMs = 0;
    for (char byte : line) {
        auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(slow.send(std::string_view(&byte, 1)));
        double ms = 0;
        // The result counts as 0 or 1, so the total must equal the number of bytes sent, here
        // twenty.
        served += KeyComesBackWhole(&ms);
        worstMs = std::max(worstMs, ms);
        double spentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        // The time spent on the other client is deducted from the interval: 12.7 ms spent leaves
        // 38 ms. At least 1 ms remains, so events are still pumped when the request took longer
        // than the interval.
        pumpEvents(std::max(1, kByteIntervalMs - int(spentMs)));
    }
    slow.receive(1, 200);
    const ClientCrowd::Client& trickler = slow.clients().front();

    EXPECT_EQ(served, int(line.size()));
    // Each byte is an arrival of its own, and none of them reads as a GET.
    std::printf("[figure] request line sent one byte every %d ms (%zu bytes): %d other clients served meanwhile, "
                "worst %.2f ms; the trickling client got %zu bytes back and is %s\n",
        kByteIntervalMs, line.size(), served, worstMs, trickler.received.size(),
        trickler.closed ? "closed" : "still open");
    EXPECT_TRUE(NoMessageBox());
}

}

}
