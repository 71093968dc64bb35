/*
 * Starts the program in homes whose walk to the key folder breaks off at different depths, or ends
 * on a plain file. In each case the window must open with no rows and no picture, while the key
 * server still answers on its port. The parameter picks the home layout, which the fixture builds
 * before the program starts.
 */
#include "support/ProgramFixture.h"

#include "support/LoopbackClient.h"

#include <string>

using testsupport::LoopbackClient;
using testsupport::TempHome;

namespace {

struct OpeningCase {
    const char* label;
    TempHome::Layout layout;
    // Whether the walk ends on an existing Clefs2, even one that is no folder.
    bool keyFolderFound;
};

const OpeningCase kCases[] = {
    { "NoDocuments", TempHome::Layout::NoDocuments, false },
    { "DocumentsOnly", TempHome::Layout::DocumentsOnly, false },
    { "VendorFolderOnly", TempHome::Layout::VendorFolderOnly, false },
    { "KeyFolderIsAFile", TempHome::Layout::KeyFolderIsAFile, true },
};

// Test names and messages show the case by its label.
void PrintTo(const OpeningCase& testCase, std::ostream* out) { *out << testCase.label; }

class OpeningTest : public testsupport::ProgramFixture, public testing::WithParamInterface<OpeningCase> { };

TEST_P(OpeningTest, WithoutAKeyFolderTheWindowOpensEmptyAndTheServerAnswers)
{
    // The home must be laid out before StartProgram, because Event_Open looks for the key folder
    // just once.
    TempHome& home = Home(GetParam().layout);
    Window1& window = StartProgram();

    if (GetParam().keyFolderFound) {
        ASSERT_NE(window.fkeyfolderpath, nullptr);
        EXPECT_EQ(window.fkeyfolderpath->Path(), home.KeyFolderPath());
    } else {
        EXPECT_EQ(window.fkeyfolderpath, nullptr);
    }
    EXPECT_EQ(window.PopupMenu1().RowCount(), 0);
    // The design properties ask for ListIndex 0, but a menu without rows reports -1.
    EXPECT_EQ(window.PopupMenu1().ListIndex(), -1);
    EXPECT_EQ(window.Canvas1().Backdrop(), nullptr);
    // Without a key generate() never centres a picture, so the canvas keeps its design position.
    EXPECT_EQ(window.Canvas1().Left(), 241);
    EXPECT_EQ(window.version().Text(), "1.0.0");

    LoopbackClient client;
    ASSERT_TRUE(client.connect(10999));
    ASSERT_TRUE(client.send("GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    LoopbackClient::Received reply = client.receiveUntilClosed();
    EXPECT_TRUE(reply.closed);
    // rfind with position 0 matches only at the very start, so the status line must come first in
    // the reply.
    EXPECT_EQ(reply.bytes.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply.bytes;
    // The blank line ends the headers, so this also checks that the body begins with the error
    // element.
    EXPECT_NE(reply.bytes.find("\r\n\r\n<ERR>-4</ERR><ERRH>"), std::string::npos) << reply.bytes;

    // A "Server Error" box here means another program held the port: rerun.
    EXPECT_TRUE(messageBoxes.empty()) << (messageBoxes.empty() ? "" : messageBoxes.front());
}

INSTANTIATE_TEST_SUITE_P(KeyFolderWalk, OpeningTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<OpeningCase>& caseInfo) { return std::string(caseInfo.param.label); });

}
