#include "server/KeyAnswer.h"

#include "common/KeyFileRules.h"
#include "common/TagRecord.h"
#include "common/Utf8Text.h"
#include "platform/TextInputStream.h"

using common::ErrorCode;

namespace {

// What the longest sound key takes at most in UTF-8. A longer text is no sound
// key whatever its count of characters, which leaves out stray bytes that
// begin no character; reading stops soon after this on such a file.
constexpr std::size_t kMaxSoundKeyBytes = 4 * (common::kMaxKeyCharactersExclusive - 1);

std::string keyFileAnswer(const std::string& keyName, const platform::FolderItem& keyFile)
{
    // Opening first spares a look-up of the file on every request; only when
    // opening fails does the file's existence choose between the two errors.
    auto stream = platform::TextInputStream::Open(keyFile);
    if (!stream)
        return common::errorRecord(keyFile.Exists() ? ErrorCode::KeyUnreadable : ErrorCode::KeyNotFound);
    // Past the upper bound the answer is the same however long the file is,
    // so a huge file is never read whole.
    std::optional<std::string> text = stream->ReadAtMost(common::kMaxKeyCharactersExclusive);
    stream->Close();
    if (!text)
        return common::errorRecord(ErrorCode::KeyUnreadable);
    if (text->size() > kMaxSoundKeyBytes || !common::hasValidKeyLength(*text))
        return common::errorRecord(ErrorCode::KeySizeInconsistent);
    return common::keyRecord(keyName, *text);
}

}

std::string keyAnswer(const std::string& target, const std::string& selectedKey,
    const std::shared_ptr<platform::FolderItem>& keyFolder)
{
    if (!common::textEquals(common::firstCharacter(target), "/"))
        return common::errorRecord(ErrorCode::NoPathInUrl);
    std::string keyName = target.substr(1);
    if (keyName.empty())
        return common::errorRecord(ErrorCode::NoKeyRequested);
    if (!common::textEquals(keyName, selectedKey))
        return common::errorRecord(ErrorCode::KeyNotTheSelectedOne);
    std::shared_ptr<platform::FolderItem> keyFile = keyFolder ? keyFolder->Child(keyName) : nullptr;
    if (!keyFile)
        return common::errorRecord(ErrorCode::KeyNotFound);
    return keyFileAnswer(keyName, *keyFile);
}

std::string replyFor(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\n"
           "Content-Type: text/html\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n"
           "Connection: close\r\n\r\n" + body;
}
