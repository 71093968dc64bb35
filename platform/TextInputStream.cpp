#include "platform/TextInputStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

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
    return std::unique_ptr<TextInputStream>(new TextInputStream(descriptor));
}

TextInputStream::TextInputStream(int descriptor)
    : m_descriptor(descriptor)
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
    std::string text;
    std::size_t characters = 0;
    char chunk[kReadChunkBytes];
    while (characters < limit) {
        ssize_t count = read(m_descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(count));
        for (ssize_t i = 0; i < count; ++i) {
            if (!IsContinuationByte(chunk[i]))
                ++characters;
        }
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
