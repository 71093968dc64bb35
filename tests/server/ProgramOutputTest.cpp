/*
 * Runs the real program as a child process, fetches a key from it and searches everything it
 * printed for that key. Its standard output and error go to one file, which is read after the
 * program has been stopped. The key text is random, so a piece found in the output can hardly be
 * there by chance.
 */
#include "KeyServerExchange.h"

#include "support/ChildProcess.h"
#include "support/EventLoopWait.h"
#include "support/LoopbackClient.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using testsupport::LoopbackClient;
using testsupport::getRequest;
using testsupport::kKeyServerPort;
using testsupport::keyNameForThisYear;
using testsupport::keyRecordOf;
using testsupport::replyWith;
using testsupport::withoutKeyText;

namespace {

// Letters and digits without a period, so that any slice of it is telling.
std::string unrepeatedKeyText(std::size_t characters)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // A fixed seed, so that a failure can be repeated with the same text.
    std::mt19937 generator(20240917);
    // sizeof counts the closing NUL: 64 characters make 65, and 65 - 2 = 63 is the last index that
    // may be picked.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string text;
    for (std::size_t i = 0; i < characters; ++i)
        text += kAlphabet[pick(generator)];
    return text;
}

TEST(ProgramOutputTest, TheProgramPrintsNoKeyTextWhileItServesTheKey)
{
    ASSERT_TRUE(std::filesystem::exists(VUMO_PROGRAM)) << "build the vumo_qrcode target first";
    testsupport::TempHome home;
    const std::string key = keyNameForThisYear("secret");
    const std::string text = unrepeatedKeyText(4000);
    home.AddKey(key, text);
    const std::string outputPath = home.Path() + "/program-output.txt";

    // Declared after the home and so destroyed before it: if an ASSERT ends the test early, the
    // program is stopped first.
    testsupport::ChildProcess program;
    // Every log category is let through, so that nothing the program logs stays hidden.
    ASSERT_TRUE(program.start({ VUMO_PROGRAM },
        { { "QT_QPA_PLATFORM", "offscreen" }, { "QT_LOGGING_RULES", "*=true" } }, outputPath));
    LoopbackClient client;
    // A program that has ended stops the wait too. Otherwise a failed start would use up the whole
    // 30 seconds.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !program.isRunning() || client.connect(kKeyServerPort, 500); }, 30000));
    ASSERT_TRUE(program.isRunning());
    ASSERT_TRUE(client.send(getRequest(key)));
    const LoopbackClient::Received answer = client.receiveUntilClosed();
    EXPECT_TRUE(answer.bytes == replyWith(keyRecordOf(key, text))) << withoutKeyText(answer.bytes);
    EXPECT_TRUE(answer.closed);

    program.stop();
    std::ifstream file(outputPath, std::ios::binary);
    ASSERT_TRUE(file.is_open());
    std::stringstream output;
    output << file.rdbuf();
    const std::string printed = output.str();
    // The logging let through in full always prints something: the capture worked.
    EXPECT_FALSE(printed.empty());

    EXPECT_TRUE(printed.find(text) == std::string::npos) << "the key text was printed";
    constexpr std::size_t kSlice = 40;
    std::size_t slicesFound = 0;
    // The slices start at 0 to 3960 and overlap, so 40 characters of the key printed in a row are
    // found wherever they begin.
    for (std::size_t start = 0; start + kSlice <= text.size(); ++start)
        slicesFound += printed.find(text.substr(start, kSlice)) != std::string::npos;
    EXPECT_EQ(slicesFound, 0u) << "parts of the key text were printed";
}

}
