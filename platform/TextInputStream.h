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
    // (UTF-8 code points) or more; the text given then holds at least `limit`
    // characters and may be cut anywhere after them.
    std::optional<std::string> ReadAtMost(std::size_t limit);

    void Close();

private:
    explicit TextInputStream(int descriptor);

    int m_descriptor { -1 };
};

}
