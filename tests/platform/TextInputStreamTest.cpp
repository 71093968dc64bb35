/*
 * Checks how a text stream opens, reads and closes, on real files in a temporary folder made anew
 * for each test. Opening gives null for what it refuses, while reading gives an optional text, so
 * the end of the file and a closed stream can be told apart. The limited reads are checked by
 * bounds, as they may return more than was asked for.
 */
#include "platform/TextInputStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 continue a character. For C3
// A9 the first byte counts and the second does not, giving 1.
std::size_t CodePoints(const std::string& text)
{
    std::size_t count = 0;
    for (char byte : text)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

class TextInputStreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "textinput-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    platform::FolderItem WriteFile(const std::string& name, const std::string& content)
    {
        // The unnamed stream is destroyed at the end of this statement, so the content is written
        // out before the item is returned.
        std::ofstream(m_root / name, std::ios::binary) << content;
        return platform::FolderItem((m_root / name).string());
    }

    std::filesystem::path m_root;
};

TEST_F(TextInputStreamTest, ReadsARegularFileWhole)
{
    const std::string content = "premi\xC3\xA8re ligne\r\nseconde\n";
    auto stream = platform::TextInputStream::Open(WriteFile("key.txt", content));
    ASSERT_NE(stream, nullptr);
    auto text = stream->ReadAll();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, content);
    // At the end of the file the text is empty but present; only the closed stream below gives no
    // value.
    EXPECT_EQ(stream->ReadAll(), std::string());

    stream->Close();
    stream->Close();
    EXPECT_EQ(stream->ReadAll(), std::nullopt);
}

TEST_F(TextInputStreamTest, OnlyARegularFileOpens)
{
    std::filesystem::create_directory(m_root / "folder");
    // A FIFO without a writer would block a plain open for ever.
    ASSERT_EQ(mkfifo((m_root / "fifo").c_str(), 0600), 0);

    // /dev/null exists and can be read, but it is a device and so refused like the others.
    const std::string refused[] = {
        (m_root / "folder").string(), (m_root / "fifo").string(), "/dev/null", (m_root / "missing").string(),
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::TextInputStream::Open(platform::FolderItem(path)), nullptr);
    }
}

TEST_F(TextInputStreamTest, ReadAtMostStopsEarlyOnAHugeFile)
{
    const std::size_t fileBytes = 50 * 1024 * 1024;
    auto stream = platform::TextInputStream::Open(WriteFile("huge.key", std::string(fileBytes, 'k')));
    ASSERT_NE(stream, nullptr);
    auto text = stream->ReadAtMost(5000);
    ASSERT_TRUE(text.has_value());
    EXPECT_GE(text->size(), 5000u);
    // A hundredth of the file is 524,288 bytes: room for reading in blocks, yet far from reading
    // it all.
    EXPECT_LT(text->size(), fileBytes / 100);
}

TEST_F(TextInputStreamTest, ReadAtMostCountsAMultiByteCharacterAsOne)
{
    // Two bytes a character: counting bytes would stop at half the characters.
    std::string content;
    for (int i = 0; i < 1'000'000; ++i)
        content += "\xC3\xA9";
    auto stream = platform::TextInputStream::Open(WriteFile("accents.key", content));
    ASSERT_NE(stream, nullptr);
    auto text = stream->ReadAtMost(300'000);
    ASSERT_TRUE(text.has_value());
    // 300,000 characters take 600,000 of the 2,000,000 bytes; a limit counted in bytes would give
    // only 150,000 characters.
    EXPECT_GE(CodePoints(*text), 300'000u);
    EXPECT_LT(text->size(), content.size());

    // A text shorter than the limit comes whole.
    auto shortStream = platform::TextInputStream::Open(WriteFile("short.key", "\xC3\xA9t\xC3\xA9"));
    ASSERT_NE(shortStream, nullptr);
    // Three characters in five bytes: below the limit of 4 in characters, above it in bytes.
    EXPECT_EQ(shortStream->ReadAtMost(4), "\xC3\xA9t\xC3\xA9");
}

}
