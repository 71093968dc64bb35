/*
 * Answers questions about a path from the file system as it is at each call; making an item
 * touches nothing on disk. Item takes a 1-based index into the same sorted listing that Count
 * measures. Both list the folder anew, so an index within Count can be past the end when Item
 * runs, which then gives null.
 */
#include "platform/FolderItem.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Names are listed afresh at each call, so that a folder changed meanwhile is
// seen as it is now.
std::vector<std::string> SortedEntryNames(const std::string& path)
{
    std::vector<std::string> names;
    DIR* folder = opendir(path.c_str());
    // A path that can't be opened as a folder, such as a missing one or a plain file, counts as
    // empty.
    if (folder == nullptr)
        return names;
    while (const dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    closedir(folder);
    // readdir promises no order; sorting ties an index to the same entry while the folder is
    // unchanged.
    std::sort(names.begin(), names.end());
    return names;
}

// Refuses names that would lead to the folder itself, above it or deeper than one level; an
// embedded null would cut the path short in c_str.
bool CanNameOwnEntry(const std::string& name)
{
    return !name.empty() && name != "." && name != ".."
        && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}

FolderItem::FolderItem(std::string path)
    : m_path(std::move(path))
{
}

std::shared_ptr<FolderItem> FolderItem::Child(const std::string& name) const
{
    if (!CanNameOwnEntry(name))
        return nullptr;
    // An empty path gets no slash, which would turn a relative name into one at the root.
    if (m_path.empty() || m_path.back() == '/')
        return std::make_shared<FolderItem>(m_path + name);
    return std::make_shared<FolderItem>(m_path + "/" + name);
}

bool FolderItem::Exists() const
{
    struct stat status {};
    // stat follows symbolic links, so a link whose target is gone counts as not existing.
    return stat(m_path.c_str(), &status) == 0;
}

std::string FolderItem::DisplayName() const
{
    // Trailing slashes are skipped: in "/a/b//" end is 3 and slash is 2, giving "b". A path of
    // slashes alone comes back whole.
    std::size_t end = m_path.find_last_not_of('/');
    if (end == std::string::npos)
        return m_path;
    std::size_t slash = m_path.rfind('/', end);
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return m_path.substr(start, end + 1 - start);
}

std::int64_t FolderItem::Count() const
{
    return static_cast<std::int64_t>(SortedEntryNames(m_path).size());
}

std::shared_ptr<FolderItem> FolderItem::Item(std::int64_t index) const
{
    std::vector<std::string> names = SortedEntryNames(m_path);
    if (index < 1 || index > static_cast<std::int64_t>(names.size()))
        return nullptr;
    return Child(names[static_cast<std::size_t>(index - 1)]);
}

}
