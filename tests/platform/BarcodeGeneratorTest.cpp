/*
 * Encodes texts as QR Codes and decodes the pictures again, so that most checks compare the text a
 * reader would get and not the pixels. One test also measures the picture itself: its quiet zone,
 * its size in modules and its upper finder patterns. Each test gets a generator of its own from
 * the fixture, and the test of failures relies on that generator holding its last picture between
 * calls.
 */
#include "platform/BarcodeGenerator.h"
#include "support/QrDecoder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace {

const std::string kProgramPayload = "<URL>http://192.168.1.20:10999/</URL><N>exemple.124.key</N>\r\n\r\n";
constexpr int kPixelsPerModule = 3;
constexpr int kQuietModules = 4;

// The generator as the program sets it up: QR Code, three pixels per module,
// a four-module quiet zone, error correction M.
class BarcodeGeneratorTest : public testing::Test {
protected:
    BarcodeGeneratorTest()
    {
        m_generator.Symbology = 58;
        // Has to agree with kPixelsPerModule: 1.5 here gives three pixels a module, and the tests
        // compute their positions from that.
        m_generator.Scale = 1.5f;
        m_generator.BorderWidth = kQuietModules;
        m_generator.Option1 = 2;
    }

    platform::BarcodeGenerator m_generator;
};

bool IsWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }
bool IsBlack(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }

// Counts pixels in the bands of `margin` pixels along the four edges that are not white.
int DarkPixelsInMargin(const QImage& image, int margin)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // One condition for all four bands, so a pixel in a corner is counted once.
            const bool inMargin = x < margin || y < margin || x >= image.width() - margin
                || y >= image.height() - margin;
            if (inMargin && !IsWhite(image, x, y))
                ++dark;
        }
    }
    return dark;
}

TEST_F(BarcodeGeneratorTest, ProgramPayloadReadsBackWithAWhiteQuietZone)
{
    ASSERT_TRUE(m_generator.Encode(kProgramPayload));
    ASSERT_TRUE(m_generator.Picture());
    const QImage& image = m_generator.Picture()->Image();

    const std::vector<std::string> symbols = testsupport::DecodeQrSymbols(*m_generator.Picture());
    // Fatal, because front() below needs at least one symbol.
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols.front(), kProgramPayload);

    const int margin = kQuietModules * kPixelsPerModule;
    EXPECT_EQ(image.width(), image.height());
    // Fatal, because the module arithmetic below means nothing if the width is not a whole number
    // of modules.
    ASSERT_EQ(image.width() % kPixelsPerModule, 0);
    EXPECT_EQ(DarkPixelsInMargin(image, margin), 0);

    // The top row of both upper finder patterns is dark right up to the quiet
    // zone, and each finder is seven modules wide.
    const int modules = image.width() / kPixelsPerModule - 2 * kQuietModules;
    // A QR Code has 17 + 4 * version modules a side. A picture 111 pixels wide has 37 modules, 29
    // without the quiet zone, and 29 - 17 = 12 passes.
    EXPECT_EQ((modules - 17) % 4, 0) << modules << " modules is no QR Code version's size";
    EXPECT_EQ(image.width(), (modules + 2 * kQuietModules) * kPixelsPerModule);
    const int finderRow = margin;
    const int finderWidth = 7 * kPixelsPerModule;
    for (int x = margin; x < margin + finderWidth; ++x) {
        EXPECT_TRUE(IsBlack(image, x, finderRow)) << "x = " << x;
        EXPECT_TRUE(IsBlack(image, image.width() - 1 - x, finderRow)) << "x = " << image.width() - 1 - x;
    }
    // The finder covers x = 12 to 32, so x = 33 is the first pixel of the light separator that
    // follows it.
    EXPECT_TRUE(IsWhite(image, margin + finderWidth, finderRow));
}

TEST_F(BarcodeGeneratorTest, MultiByteTextReadsBackByteForByte)
{
    const std::string texts[] = {
        "é",
        "<N>clé d'été n°3.key</N>\r\n\r\n",
        "Grüße, ½ € — Ωmega ✓",
        "日本語のキー",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(m_generator.Encode(text));
        EXPECT_EQ(testsupport::DecodeQr(*m_generator.Picture()), text);
    }
}

TEST_F(BarcodeGeneratorTest, TextThatCannotBeEncodedFailsAndKeepsThePreviousPicture)
{
    EXPECT_FALSE(m_generator.Picture());
    EXPECT_FALSE(m_generator.Encode(std::string(8000, 'x')));
    EXPECT_FALSE(m_generator.Picture());

    ASSERT_TRUE(m_generator.Encode(kProgramPayload));
    const auto previous = m_generator.Picture();
    // One text beyond the capacity of the largest QR Code, one empty, and one that is not valid
    // UTF-8, since the bytes FF and FE never occur in it.
    const std::string texts[] = { std::string(8000, 'x'), "", "cl\xff\xfe.key" };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        EXPECT_FALSE(m_generator.Encode(text));
        EXPECT_EQ(m_generator.Picture(), previous);
    }
    // Decoding again shows that the kept picture still carries the old text.
    EXPECT_EQ(testsupport::DecodeQr(*m_generator.Picture()), kProgramPayload);
}

TEST_F(BarcodeGeneratorTest, AskedSizeFitsAndStillReads)
{
    // The symbol is square, so the smaller side decides: 300 by 200 gives 200 by 200.
    ASSERT_TRUE(m_generator.Encode(kProgramPayload, 300, 200));
    EXPECT_EQ(m_generator.Picture()->Width(), 200);
    EXPECT_EQ(m_generator.Picture()->Height(), 200);
    EXPECT_EQ(testsupport::DecodeQr(*m_generator.Picture()), kProgramPayload);
}

}
