#pragma once

#include "platform/FolderItem.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Reads a text file, as UTF-8, through one file descriptor.
class TextInputStream {
public:
    // Opens the item for reading. Only a regular file opens: a folder, a FIFO
    // or a device fails at once, and opening never blocks. Null on failure.
    static std::unique_ptr<TextInputStream> Open(const FolderItem& item);

    ~TextInputStream();
    TextInputStream(const TextInputStream&) = delete;
    TextInputStream& operator=(const TextInputStream&) = delete;

    // The whole rest of the text, or nothing when reading fails.
    std::optional<std::string> ReadAll();

    // Like ReadAll, but stops once the text read holds `limit` characters
    // (UTF-8 code points) or more, or 4 x `limit` bytes (the most that many
    // characters take in UTF-8) or more; the text may be cut anywhere after
    // that. Only a file that is no UTF-8 text is cut before `limit` characters.
    std::optional<std::string> ReadAtMost(std::size_t limit);

    void Close();

private:
    TextInputStream(int descriptor, std::size_t size);

    int m_descriptor { -1 };
    // What fstat gave at opening, less what was read since: a read that comes
    // short right at this count has met the end, so no read is spent on it.
    std::size_t m_expectedLeft { 0 };
};

}
