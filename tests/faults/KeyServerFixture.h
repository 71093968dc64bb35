#pragma once

#include "common/ServerPort.h"
#include "common/TagRecord.h"
#include "support/ClientCrowd.h"
#include "support/EventLoopWait.h"
#include "support/HttpReply.h"
#include "support/LoopbackClient.h"
#include "support/ProgramFixture.h"

#include <chrono>
#include <string>

namespace faults {

// The program running in this process with one sound key selected, and a
// client that asks it for a key the way the phone does.
class KeyServerFixture : public testsupport::ProgramFixture {
protected:
    static constexpr int kWaitMs = 5000;

    // Starts the program with one key of 4000 characters, which the menu
    // selects as the only key; the other files are added beforehand.
    Window1& StartWithKey()
    {
        Home().AddKey(m_keyName, m_keyText);
        Window1& window = StartProgram();
        testsupport::pumpEvents(100);
        return window;
    }

    // Fails when a message box came up: at start-up that means listening
    // failed, which happens when another test of this machine holds the port
    // (rerun the test then).
    ::testing::AssertionResult NoMessageBox() const
    {
        if (messageBoxes.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "message box: " << messageBoxes.front();
    }

    static std::string RequestFor(const std::string& target)
    {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:10999\r\n\r\n";
    }

    // Asks a fresh connection for `target`; `elapsedMs`, when given, gets
    // the time from connecting to the server's close.
    testsupport::HttpReply Get(const std::string& target, double* elapsedMs = nullptr)
    {
        auto start = std::chrono::steady_clock::now();
        testsupport::LoopbackClient client;
        testsupport::LoopbackClient::Received received;
        if (client.connect(common::kServerPort, kWaitMs) && client.send(RequestFor(target), kWaitMs))
            received = client.receiveUntilClosed(kWaitMs);
        if (elapsedMs)
            *elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!received.closed)
            return {};
        return testsupport::HttpReply::Parse(received.bytes);
    }

    // Whether a fresh request for the selected key gets it back whole.
    bool KeyComesBackWhole(double* elapsedMs = nullptr)
    {
        testsupport::HttpReply reply = Get("/" + m_keyName, elapsedMs);
        return reply.whole && reply.body == KeyRecord();
    }

    std::string KeyRecord() const { return common::keyRecord(m_keyName, m_keyText); }

    const std::string m_keyName { testsupport::keyNameForThisYear("cle-principale") };
    const std::string m_keyText { testsupport::TempHome::KeyText(4000, 'K') };
};

}
