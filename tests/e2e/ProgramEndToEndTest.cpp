#include "support/ChildProcess.h"
#include "support/EventLoopWait.h"
#include "support/LoopbackClient.h"
#include "support/PortListeners.h"
#include "support/QrDecoder.h"
#include "support/QrPayloadExpectation.h"
#include "support/TempHome.h"
#include "support/X11Display.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

constexpr int kWaitMs = 15000;
constexpr const char* kTitle = "Vumo_QRCode";

// The real program on a display of its own, seen and used from outside as a
// user and a phone would.
class ProgramEndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_xvfb.start()) << "Xvfb did not start";
        m_display = std::make_unique<X11Display>(m_xvfb.displayName());
        ASSERT_TRUE(m_display->isOpen());
    }

    // Starts the program in `m_home` and waits until its server accepts and
    // its window is on the screen.
    X11Display::WindowId startProgram()
    {
        // Other test runs on this machine hold the port for a moment now and
        // then; starting meanwhile would only show a "Server Error" box.
        EXPECT_TRUE(waitUntil([] { return !isPortListenedOn(10999); }, kWaitMs))
            << "another program keeps port 10999";
        const bool started = m_program.start({ VUMO_PROGRAM },
            { { "DISPLAY", m_xvfb.displayName() }, { "QT_QPA_PLATFORM", std::nullopt } });
        EXPECT_TRUE(started) << VUMO_PROGRAM;
        EXPECT_TRUE(waitUntil([&] {
            LoopbackClient probe;
            return !m_program.isRunning() || probe.connect(10999, 100);
        }, kWaitMs));
        std::optional<X11Display::WindowId> window;
        EXPECT_TRUE(waitUntil([&] {
            window = m_display->findViewableWindow(kTitle);
            return !m_program.isRunning() || window;
        }, kWaitMs));
        EXPECT_TRUE(m_program.isRunning()) << "the program ended early";
        return window.value_or(0);
    }

    // For failure messages: a second window is most likely the "Server Error"
    // box of a port that another program took first.
    std::string windowsShown()
    {
        std::string titles;
        for (const std::string& title : m_display->viewableWindowTitles())
            titles += " \"" + title + "\"";
        return "windows shown:" + titles + " (with a second one, rerun: port 10999 was taken)";
    }

    XvfbServer m_xvfb;
    std::unique_ptr<X11Display> m_display;
    TempHome m_home;
    ChildProcess m_program;
};

TEST_F(ProgramEndToEndTest, ThePhoneFetchesTheKeyShownAndClosingTheWindowEndsTheProgram)
{
    const std::string keyName = keyNameForThisYear("telephone");
    const std::string keyText = TempHome::KeyText(4000, 'P');
    m_home.AddKey(keyName, keyText);
    const X11Display::WindowId window = startProgram();
    ASSERT_NE(window, 0u);

    // The first frames may come before the code is painted.
    std::vector<std::string> symbols;
    ASSERT_TRUE(waitUntil([&] {
        symbols = DecodeQrSymbols(m_display->grab(window));
        return !symbols.empty();
    }, kWaitMs)) << "no QR code on the screen";
    ASSERT_EQ(symbols.size(), 1u);
    // No message box either; that also keeps the request below from going
    // to another program's server.
    ASSERT_EQ(m_display->viewableWindowTitles(), std::vector<std::string> { kTitle }) << windowsShown();
    const std::string& payload = symbols.front();
    EXPECT_EQ(payload, expectedQrPayload(keyName));

    const std::regex format("<URL>http://([0-9.]+):([0-9]+)/</URL><N>(.*)</N>\r\n\r\n");
    std::smatch fields;
    ASSERT_TRUE(std::regex_match(payload, fields, format)) << payload;
    EXPECT_EQ(fields[1].str(), expectedServerAddress());
    const int port = std::stoi(fields[2].str());
    const std::string shownName = fields[3].str();
    EXPECT_EQ(shownName, keyName);

    // The phone's request, sent to this machine only.
    LoopbackClient phone;
    ASSERT_TRUE(phone.connect(std::uint16_t(port)));
    ASSERT_TRUE(phone.send("GET /" + shownName + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const LoopbackClient::Received reply = phone.receiveUntilClosed(kWaitMs);
    EXPECT_TRUE(reply.closed);
    const std::string body = "<B>1</B><F>" + keyName + "</F><D>" + keyText + "</D>";
    const std::string expected = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    EXPECT_TRUE(reply.bytes == expected)
        << "the reply is not the key record (" << reply.bytes.size() << " bytes); " << windowsShown();

    m_display->sendDeleteWindow(window);
    const std::optional<int> status = m_program.waitForExit(kWaitMs);
    ASSERT_TRUE(status.has_value()) << "the program still runs after its window was closed; " << windowsShown();
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_F(ProgramEndToEndTest, ControlQTypedInTheWindowEndsTheProgramWithStatusZero)
{
    m_home.AddKey(keyNameForThisYear("clavier"), TempHome::KeyText(4000, 'Q'));
    const X11Display::WindowId window = startProgram();
    ASSERT_NE(window, 0u);

    ASSERT_TRUE(m_display->pressKeys(window, { "Control_L", "q" })) << "the display cannot type Ctrl+Q";
    const std::optional<int> status = m_program.waitForExit(kWaitMs);
    ASSERT_TRUE(status.has_value()) << "the program still runs after Ctrl+Q; " << windowsShown();
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_F(ProgramEndToEndTest, TheWindowIsFixedAt806PixelsWide)
{
    const X11Display::WindowId window = startProgram();
    ASSERT_NE(window, 0u);

    EXPECT_EQ(m_display->size(window).width(), 806);
    const std::optional<X11Display::SizeHints> hints = m_display->normalSizeHints(window);
    ASSERT_TRUE(hints.has_value()) << "no smallest and largest size given to the window manager";
    EXPECT_EQ(hints->minimum, hints->maximum);
    EXPECT_EQ(hints->minimum, m_display->size(window));
}

}
