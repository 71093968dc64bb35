#pragma once

// Header only, like the fixture it extends.

#include "support/EventLoopWait.h"
#include "support/ProgramFixture.h"

#include <string>
#include <vector>

namespace testsupport {

// The program started in this process, whose key server must have got its
// port: other runs of these tests on the machine may hold it for a moment, and
// a "Server Error" box then says that the test is to be run again.
class KeyServerFixture : public ProgramFixture {
protected:
    // Whether the server started got its port; a failure to listen is told
    // from the event loop, so the loop runs a moment first.
    ::testing::AssertionResult ServerListens()
    {
        pumpEvents(50);
        if (messageBoxes.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "the server did not get its port (" << messageBoxes.front() << "): run the test again";
    }

    void TearDown() override
    {
        EXPECT_EQ(messageBoxes, std::vector<std::string> {});
        ProgramFixture::TearDown();
    }
};

}
