/*
 * Checks that a reply holds one coherent state of the key file while that file keeps changing.
 * Both tests start the program with its key selected, then change the file through two helpers:
 * WriteInPlace lets a reader see unfinished states, while RenameOver swaps the file in one step.
 * The first test writes and asks in turn on one thread, so it knows the exact body to expect. The
 * second rewrites from another thread while batches of clients ask, so it can only check the form
 * of each reply.
 */
#include "faults/KeyServerFixture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using common::ErrorCode;
using testsupport::ClientCrowd;
using testsupport::HttpReply;
using testsupport::TempHome;

namespace fs = std::filesystem;

namespace faults {

namespace {

class KeyFileChurnTest : public KeyServerFixture {
protected:
    void SetUp() override
    {
        KeyServerFixture::SetUp();
        m_keyPath = (fs::path(Home().KeyFolderPath()) / m_keyName).string();
        // rename() fails across file systems, so the staging file must stay on the one that holds
        // the key folder.
        m_stagingPath = (fs::path(Home().Path()) / "staging").string();
    }

    // Rewrites the key file in place, in pieces, so that a reader may see it
    // part written.
    void WriteInPlace(const std::string& text) const
    {
        // Opening already empties the file, so a reader can find zero bytes before the first piece
        // lands. An empty text stops at that state, which the "truncated to nothing" step relies
        // on.
        int fd = ::open(m_keyPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            return;
        for (std::size_t at = 0; at < text.size(); at += 500) {
            ssize_t written = ::write(fd, text.data() + at, std::min<std::size_t>(500, text.size() - at));
            (void)written;
        }
        ::close(fd);
    }

    // Replaces the key file with a new one in a single step.
    void RenameOver(const std::string& text) const
    {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // rename never publishes a half-written file.
        std::ofstream(m_stagingPath, std::ios::binary) << text;
        std::rename(m_stagingPath.c_str(), m_keyPath.c_str());
    }

    // One whole record of what the key file held at some moment: the key
    // record with a text of a sound length, or the error of a file too short
    // or missing.
    bool IsOneWholeRecord(const HttpReply& reply) const
    {
        if (!reply.whole)
            return false;
        const std::string& body = reply.body;
        if (body == common::errorRecord(ErrorCode::KeySizeInconsistent)
            || body == common::errorRecord(ErrorCode::KeyNotFound))
            return true;
        const std::string head = "<B>1</B><F>" + m_keyName + "</F><D>";
        const std::string tail = "</D>";
        if (body.size() < head.size() + tail.size() || body.compare(0, head.size(), head) != 0
            || body.compare(body.size() - tail.size(), tail.size(), tail) != 0)
            return false;
        // The size test above keeps this subtraction from wrapping. Only the length counts, not
        // the letters: a file caught after 3500 of 4000 bytes passes as a key, one caught at 3000
        // must have given the size error.
        std::size_t textSize = body.size() - head.size() - tail.size();
        return textSize > 3000 && textSize < 5000;
    }

    // Set before the rewriting thread starts, and only read afterwards.
    std::string m_keyPath;
    std::string m_stagingPath;
    const std::string m_longText { TempHome::KeyText(4000, 'A') };
    const std::string m_shortText { TempHome::KeyText(3500, 'B') };
};

TEST_F(KeyFileChurnTest, RewrittenBetweenRequestsTheReplyIsAlwaysTheFileAsItIsNow)
{
    StartWithKey();
    ASSERT_TRUE(NoMessageBox());
    struct Step {
        const char* what;
        std::string text;
        std::string expectedBody;
    };
    const Step steps[] = {
        { "4000 characters written", m_longText, common::keyRecord(m_keyName, m_longText) },
        { "truncated to nothing", "", common::errorRecord(ErrorCode::KeySizeInconsistent) },
        { "3500 characters written", m_shortText, common::keyRecord(m_keyName, m_shortText) },
    };
    for (int round = 0; round < 50; ++round) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            WriteInPlace(step.text);
            // The file is closed before the request goes out, so a body from the previous step
            // would mean the server answered from an old reading.
            HttpReply reply = Get("/" + m_keyName);
            ASSERT_TRUE(reply.whole);
            ASSERT_TRUE(reply.body == step.expectedBody) << "round " << round;
        }
    }
}

TEST_F(KeyFileChurnTest, RewrittenByAnotherThreadDuringRequestsEveryReplyIsOneWholeRecord)
{
    constexpr std::size_t kRequests = 2000;
    constexpr std::size_t kInFlight = 20;
    StartWithKey();
    ASSERT_TRUE(NoMessageBox());

    std::atomic<bool> stop { false };
    std::atomic<std::size_t> rewrites { 0 };
    std::thread churner([&] {
        while (!stop) {
            // Each half of the pass shows a full file, an empty one, then one growing by 500 bytes
            // at a time.
            RenameOver(m_longText);
            ::truncate(m_keyPath.c_str(), 0);
            WriteInPlace(m_shortText);
            RenameOver(m_shortText);
            ::truncate(m_keyPath.c_str(), 0);
            WriteInPlace(m_longText);
            rewrites += 6;
        }
    });

    std::size_t keys = 0;
    std::size_t errors = 0;
    std::size_t torn = 0;
    for (std::size_t done = 0; done < kRequests; done += kInFlight) {
        ClientCrowd crowd(common::kServerPort);
        crowd.open(kInFlight);
        crowd.send(RequestFor("/" + m_keyName));
        crowd.receiveUntilClosed(kWaitMs);
        for (const ClientCrowd::Client& client : crowd.clients()) {
            HttpReply reply = HttpReply::Parse(client.received);
            if (!client.closed || !IsOneWholeRecord(reply))
                ++torn;
            else if (reply.body.compare(0, 5, "<ERR>") == 0)
                ++errors;
            else
                ++keys;
        }
    }
    // No ASSERT may stand between the thread's start and this join: returning early would destroy
    // a joinable thread and end the process.
    stop = true;
    churner.join();

    EXPECT_EQ(torn, 0u);
    // A client missing from its crowd's list would leave this sum below 2000 even with no torn
    // reply.
    EXPECT_EQ(keys + errors + torn, kRequests);
    std::printf("[figure] %zu requests during %zu rewrites of the key file: %zu key records, %zu error records, "
                "%zu torn\n",
        kRequests, rewrites.load(), keys, errors, torn);
    EXPECT_TRUE(NoMessageBox());
}

}

}
