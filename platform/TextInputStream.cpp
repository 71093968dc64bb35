#include "platform/TextInputStream.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;
constexpr std::size_t kMaxBytesPerCharacter = 4;

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& item)
{
    // O_NONBLOCK keeps a FIFO without a writer from holding the open; fstat
    // on the open descriptor then turns away whatever is no regular file.
    int descriptor = open(item.Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<TextInputStream>(new TextInputStream(descriptor, static_cast<std::size_t>(status.st_size)));
}

TextInputStream::TextInputStream(int descriptor, std::size_t size)
    : m_descriptor(descriptor)
    , m_expectedLeft(size)
{
}

TextInputStream::~TextInputStream()
{
    Close();
}

std::optional<std::string> TextInputStream::ReadAll()
{
    return ReadAtMost(static_cast<std::size_t>(-1));
}

std::optional<std::string> TextInputStream::ReadAtMost(std::size_t limit)
{
    // Bytes that begin no character are not counted, so that on a file made
    // of them the count alone would never reach the limit.
    const std::size_t byteLimit = limit > SIZE_MAX / kMaxBytesPerCharacter ? SIZE_MAX : limit * kMaxBytesPerCharacter;
    std::string text;
    std::size_t characters = 0;
    std::size_t counted = 0;
    for (;;) {
        // A text of fewer bytes than `limit` has fewer characters too, so
        // counting waits until there are enough bytes.
        if (text.size() >= limit) {
            for (; counted < text.size(); ++counted)
                characters += !IsContinuationByte(text[counted]);
            if (characters >= limit)
                break;
        }
        if (text.size() >= byteLimit)
            break;
        // One byte more than expected, so that a file grown since opening is
        // seen to go on.
        std::size_t wanted = m_expectedLeft > 0 && m_expectedLeft < kReadChunkBytes ? m_expectedLeft + 1 : kReadChunkBytes;
        std::size_t before = text.size();
        text.resize(before + wanted);
        ssize_t count = read(m_descriptor, text.data() + before, wanted);
        int error = errno;
        text.resize(before + static_cast<std::size_t>(count > 0 ? count : 0));
        if (count < 0 && error == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        std::size_t got = static_cast<std::size_t>(count);
        bool endAsExpected = got == m_expectedLeft && got < wanted;
        m_expectedLeft = got < m_expectedLeft ? m_expectedLeft - got : 0;
        if (endAsExpected)
            break;
    }
    return text;
}

void TextInputStream::Close()
{
    if (m_descriptor >= 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
}

}
