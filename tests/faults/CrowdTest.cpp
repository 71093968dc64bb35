#include "faults/KeyServerFixture.h"

#include "support/ProcessGauges.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using testsupport::ClientCrowd;
using testsupport::HttpReply;
using testsupport::openDescriptorCount;
using testsupport::pumpEvents;
using testsupport::waitUntil;

namespace faults {

namespace {

constexpr std::size_t kSilentClients = 2000;
constexpr int kAcceptWaitMs = 20000;

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class CrowdTest : public KeyServerFixture {
protected:
    // Connects the silent clients and waits until the server has accepted
    // them all: each accepted client holds a descriptor of the server besides
    // the client's own.
    ::testing::AssertionResult ConnectSilently(ClientCrowd& silent)
    {
        const std::size_t before = openDescriptorCount();
        if (silent.open(kSilentClients) != kSilentClients)
            return ::testing::AssertionFailure() << "could not start every silent client";
        auto start = std::chrono::steady_clock::now();
        if (!waitUntil([&] { return openDescriptorCount() >= before + 2 * kSilentClients; }, kAcceptWaitMs))
            return ::testing::AssertionFailure() << "the server accepted only "
                                                 << openDescriptorCount() - before - kSilentClients;
        std::printf("[figure] %zu silent clients accepted in %.0f ms\n", kSilentClients, msSince(start));
        return ::testing::AssertionSuccess();
    }

    // Asks `count` requests for the selected key, `inFlight` at a time; gives
    // how many came back as the whole key record.
    std::size_t RequestManyTimes(std::size_t count, std::size_t inFlight)
    {
        std::size_t whole = 0;
        for (std::size_t done = 0; done < count; done += inFlight) {
            ClientCrowd crowd(common::kServerPort);
            crowd.open(std::min(inFlight, count - done));
            crowd.send(RequestFor("/" + m_keyName));
            crowd.receiveUntilClosed(kWaitMs);
            for (const ClientCrowd::Client& client : crowd.clients()) {
                HttpReply reply = HttpReply::Parse(client.received);
                whole += reply.whole && reply.body == KeyRecord();
            }
        }
        return whole;
    }
};

TEST_F(CrowdTest, TwoThousandSilentClientsLeaveAFreshRequestAnswered)
{
    StartWithKey();
    ASSERT_TRUE(NoMessageBox());
    ClientCrowd silent(common::kServerPort);
    ASSERT_TRUE(ConnectSilently(silent));

    std::vector<double> latencies;
    for (int i = 0; i < 20; ++i) {
        double ms = 0;
        EXPECT_TRUE(KeyComesBackWhole(&ms));
        latencies.push_back(ms);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("[figure] fresh GET latency with %zu idle: median %.2f ms, worst %.2f ms (of 20)\n", kSilentClients,
        latencies[latencies.size() / 2], latencies.back());

    // The silent clients are still held, unanswered: nothing was asked.
    silent.receive(1, 100);
    std::size_t stillOpen = std::count_if(silent.clients().begin(), silent.clients().end(),
        [](const ClientCrowd::Client& client) { return !client.closed && client.received.empty(); });
    EXPECT_EQ(stillOpen, kSilentClients);
    EXPECT_TRUE(NoMessageBox());
}

TEST_F(CrowdTest, AThousandClientsThatResetLeaveTheServerServing)
{
    struct Case {
        const char* name;
        bool sendsRequest;
        bool waitsForReply;
    };
    // A reset right after the request reaches the server together with it,
    // so that the reply is written to a connection already gone.
    const Case cases[] = {
        { "reset before any request", false, false },
        { "reset right after the request", true, false },
        { "reset once the reply began", true, true },
    };
    constexpr std::size_t kBatch = 25;
    constexpr std::size_t kResets = 1000;
    StartWithKey();
    ASSERT_TRUE(NoMessageBox());
    const std::size_t atStart = openDescriptorCount();

    auto start = std::chrono::steady_clock::now();
    for (std::size_t done = 0, round = 0; done < kResets; done += kBatch, ++round) {
        const Case& test = cases[round % std::size(cases)];
        SCOPED_TRACE(test.name);
        ClientCrowd crowd(common::kServerPort);
        ASSERT_EQ(crowd.open(kBatch), kBatch);
        if (test.sendsRequest) {
            ASSERT_TRUE(crowd.send(RequestFor("/" + m_keyName)));
        }
        if (test.waitsForReply) {
            EXPECT_TRUE(crowd.receive(1));
        }
        crowd.reset();
    }
    std::printf("[figure] %zu resetting clients went through in %.0f ms\n", kResets, msSince(start));

    pumpEvents(100);
    EXPECT_TRUE(NoMessageBox());
    EXPECT_TRUE(KeyComesBackWhole());
    // Every error path of a reset connection gives its descriptor back.
    waitUntil([&] { return openDescriptorCount() <= atStart; }, kWaitMs);
    EXPECT_EQ(openDescriptorCount(), atStart);
}

TEST_F(CrowdTest, DescriptorsComeBackAfterTenThousandRequestsAndSilentClients)
{
    constexpr std::size_t kRequests = 10000;
    StartWithKey();
    ASSERT_TRUE(NoMessageBox());
    // The ready connections of the pool hold no descriptor until a client
    // comes, so that the count after start-up is the one to come back to.
    const std::size_t atStart = openDescriptorCount();

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RequestManyTimes(kRequests, 100), kRequests);
    double elapsedMs = msSince(start);
    waitUntil([&] { return openDescriptorCount() <= atStart; }, kWaitMs);
    const std::size_t afterRequests = openDescriptorCount();
    EXPECT_EQ(afterRequests, atStart);

    std::size_t withSilent = 0;
    {
        ClientCrowd silent(common::kServerPort);
        ASSERT_TRUE(ConnectSilently(silent));
        withSilent = openDescriptorCount();
    }
    waitUntil([&] { return openDescriptorCount() <= atStart; }, kWaitMs);
    const std::size_t afterSilent = openDescriptorCount();
    EXPECT_EQ(afterSilent, atStart);

    std::printf("[figure] %zu requests (100 in flight) in %.0f ms: %.0f requests/s\n", kRequests, elapsedMs,
        double(kRequests) * 1000.0 / elapsedMs);
    std::printf("[figure] open descriptors: %zu at start, %zu after %zu requests, %zu with %zu silent clients, "
                "%zu after they left\n",
        atStart, afterRequests, kRequests, withSilent, kSilentClients, afterSilent);
    EXPECT_TRUE(NoMessageBox());
}

}

}
