#include "faults/KeyServerFixture.h"

#include "support/OpenFileLimit.h"
#include "support/ProcessGauges.h"

#include <chrono>
#include <cstdio>

using testsupport::ClientCrowd;
using testsupport::cpuSeconds;
using testsupport::HttpReply;
using testsupport::openDescriptorCount;
using testsupport::OpenFileLimit;
using testsupport::pumpEvents;
using testsupport::waitUntil;

namespace faults {

namespace {

class DescriptorLimitTest : public KeyServerFixture { };

TEST_F(DescriptorLimitTest, AtTheOpenFileLimitTheServerWaitsQuietlyAndServesOnceClientsLeave)
{
    constexpr std::size_t kAccepted = 50;
    StartWithKey();
    ASSERT_TRUE(NoMessageBox());
    const std::size_t atStart = openDescriptorCount();
    {
        OpenFileLimit limit(rlim_t(testsupport::highestOpenDescriptor() + 1 + 200));
        ASSERT_TRUE(limit.applied());
        // Idle clients the server has taken in, and one more that asks later.
        ClientCrowd accepted(common::kServerPort);
        ClientCrowd asker(common::kServerPort);
        ASSERT_EQ(accepted.open(kAccepted), kAccepted);
        ASSERT_EQ(asker.open(1), 1u);
        ASSERT_TRUE(waitUntil([&] { return openDescriptorCount() >= atStart + 2 * (kAccepted + 1); }, kWaitMs));
        // Without the loop running, clients take every descriptor left and
        // wait in the backlog, with none for the server to accept them into.
        // Nothing may open a descriptor from here on, /proc listings included.
        ClientCrowd waiting(common::kServerPort);
        waiting.open(100000);
        ASSERT_GT(waiting.size(), 0u);

        pumpEvents(100);
        const double cpuBefore = cpuSeconds();
        auto start = std::chrono::steady_clock::now();
        pumpEvents(1000);
        const double cpu = cpuSeconds() - cpuBefore;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("[figure] CPU time at the open-file limit (%zu clients held, %zu in the backlog): %.3f s over "
                    "%.3f s\n",
            kAccepted + 1, waiting.size(), cpu, wall);
        EXPECT_LT(cpu, 0.5 * wall);
        EXPECT_TRUE(NoMessageBox());

        // A client taken in before still gets a whole record, whether the
        // key file could be opened or not.
        ASSERT_TRUE(asker.send(RequestFor("/" + m_keyName)));
        asker.receiveUntilClosed(kWaitMs);
        HttpReply reply = HttpReply::Parse(asker.clients().front().received);
        EXPECT_TRUE(reply.whole);
        bool keyUnreadable = reply.body == common::errorRecord(common::ErrorCode::KeyUnreadable);
        EXPECT_TRUE(keyUnreadable || reply.body == KeyRecord());
        std::printf("[figure] request of a client held at the limit answered with %s\n",
            keyUnreadable ? "-49 (key file not openable)" : "the key record");

        accepted.close();
        asker.close();
        waiting.close();
        double backMs = 0;
        EXPECT_TRUE(KeyComesBackWhole(&backMs));
        std::printf("[figure] first request after the clients left answered in %.0f ms\n", backMs);
    }
    waitUntil([&] { return openDescriptorCount() <= atStart; }, kWaitMs);
    EXPECT_EQ(openDescriptorCount(), atStart);
    EXPECT_TRUE(NoMessageBox());
}

}

}
