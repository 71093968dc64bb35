#include "server/KeyAnswer.h"

#include "common/KeyFileRules.h"
#include "common/TagRecord.h"
#include "common/Utf8Text.h"
#include "platform/TextInputStream.h"

using common::ErrorCode;

namespace {

std::string keyFileAnswer(const std::string& keyName, const platform::FolderItem& keyFile)
{
    auto stream = platform::TextInputStream::Open(keyFile);
    if (!stream)
        return common::errorRecord(ErrorCode::KeyUnreadable);
    // Past the upper bound the answer is the same however long the file is,
    // so a huge file is never read whole.
    std::optional<std::string> text = stream->ReadAtMost(common::kMaxKeyCharactersExclusive);
    stream->Close();
    if (!text)
        return common::errorRecord(ErrorCode::KeyUnreadable);
    if (!common::hasValidKeyLength(*text))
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
    if (!keyFile || !keyFile->Exists())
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
