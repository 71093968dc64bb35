/*
 * Checks the way from a key file to the QR code on screen by decoding the pictures again. Each
 * test puts key files in the home, starts the program and changes the selection through
 * PopupMenu1, whose change handler draws the code. The payload and the centring are checked
 * together by expectCodeOf; the last test covers a selection that cannot be drawn and must leave
 * the canvas alone.
 */
#include "support/ProgramFixture.h"

#include "support/QrDecoder.h"
#include "support/QrPayloadExpectation.h"

#include <QWidget>

#include <cmath>
#include <filesystem>

using testsupport::DecodeQr;
using testsupport::DecodeQrSymbols;
using testsupport::expectedQrPayload;
using testsupport::keyNameForThisYear;
using testsupport::ProgramFixture;
using testsupport::TempHome;

namespace {

// Must equal the Width in Window1Layout, as the expected centring is worked out from it.
constexpr int kWindowWidth = 806;

class QrCodeTest : public ProgramFixture {
protected:
    // The picture on the canvas must hold the payload of `keyName`, stand
    // centred across the window and be what the window shows.
    void expectCodeOf(Window1& window, const std::string& keyName)
    {
        SCOPED_TRACE(keyName);
        const std::string payload = expectedQrPayload(keyName);
        platform::Canvas& canvas = window.Canvas1();
        // A failed ASSERT leaves only this helper, not the test that called it, so the calling
        // test goes on to its next line.
        ASSERT_NE(canvas.Backdrop(), nullptr);
        EXPECT_EQ(DecodeQr(*canvas.Backdrop()), payload);
        EXPECT_EQ(DecodeQr(*canvas.NativeWidget()), payload);

        const int pictureWidth = canvas.Backdrop()->Width();
        // Dividing by 2.0 keeps the half that round() then settles: a picture 201 wide gives 605 /
        // 2.0 = 302.5, so Left is 303, where integer division would give 302.
        EXPECT_EQ(canvas.Left(), int(std::round((kWindowWidth - pictureWidth) / 2.0)));
        EXPECT_EQ(canvas.Top(), 109);

        // Comparing with a list of one also fails when a second code, such as a remnant of the
        // previous one, is still visible in the window.
        EXPECT_EQ(DecodeQrSymbols(*window.NativeWidget()), std::vector<std::string> { payload });
    }
};

TEST_F(QrCodeTest, TheSelectedKeyIsShownWithTheServerUrl)
{
    const std::string name = keyNameForThisYear("signature");
    Home().AddKey(name, TempHome::KeyText(4000));
    Window1& window = StartProgram();

    ASSERT_EQ(window.PopupMenu1().Text(), name);
    expectCodeOf(window, name);
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(QrCodeTest, ChoosingAnotherKeyDrawsItsCode)
{
    // Names of different lengths give pictures of different widths, so the
    // centring is seen to follow the picture.
    const std::string first = keyNameForThisYear("a");
    const std::string second = keyNameForThisYear(std::string(60, 'b'));
    Home().AddKey(first, TempHome::KeyText(4000, 'A'));
    Home().AddKey(second, TempHome::KeyText(4000, 'B'));
    Window1& window = StartProgram();
    // Opening has already selected row 0, so this is the centred position for the first key and
    // not the design position.
    const int firstLeft = window.Canvas1().Left();

    window.PopupMenu1().SetListIndex(1);
    expectCodeOf(window, second);
    EXPECT_NE(window.Canvas1().Left(), firstLeft);

    window.PopupMenu1().SetListIndex(0);
    expectCodeOf(window, first);
    EXPECT_EQ(window.Canvas1().Left(), firstLeft);
}

TEST_F(QrCodeTest, AKeyFileGoneSinceTheListingKeepsThePreviousCode)
{
    const std::string first = keyNameForThisYear("a");
    const std::string second = keyNameForThisYear(std::string(60, 'b'));
    Home().AddKey(first, TempHome::KeyText(4000, 'A'));
    const std::string secondPath = Home().AddKey(second, TempHome::KeyText(4000, 'B'));
    Window1& window = StartProgram();
    // Holding the picture keeps its address from being reused, so the pointer comparisons below
    // tell reliably whether the backdrop was replaced.
    const std::shared_ptr<platform::Picture> shown = window.Canvas1().Backdrop();
    const int shownLeft = window.Canvas1().Left();
    ASSERT_NE(shown, nullptr);

    std::filesystem::remove(secondPath);
    // The row is still there, since the menu was filled at opening. The selection moves, but
    // generate() finds no file and returns before it touches the canvas.
    window.PopupMenu1().SetListIndex(1);
    EXPECT_EQ(window.PopupMenu1().Text(), second);
    EXPECT_EQ(window.Canvas1().Backdrop(), shown);
    EXPECT_EQ(window.Canvas1().Left(), shownLeft);
    EXPECT_EQ(DecodeQrSymbols(*window.NativeWidget()), std::vector<std::string> { expectedQrPayload(first) });

    window.PopupMenu1().SetListIndex(0);
    // Choosing the first key again encodes it afresh, so the picture is a new object although it
    // holds the same payload.
    EXPECT_NE(window.Canvas1().Backdrop(), shown);
    expectCodeOf(window, first);
}

}
