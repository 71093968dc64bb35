#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// An item of the file system, file or folder, which need not exist.
class FolderItem {
public:
    explicit FolderItem(std::string path);

    // The entry of that name inside this item, or null when the name cannot
    // name an entry of its own (empty, ".", "..", or holding "/" or a NUL), so
    // that no name can reach outside this folder. The entry need not exist.
    std::shared_ptr<FolderItem> Child(const std::string& name) const;

    // Whether the item is on disk, file or folder (links are followed).
    bool Exists() const;

    // The entry's name as the user sees it: its last path component.
    std::string DisplayName() const;

    // The number of entries of the folder now ("." and ".." left out); 0 for
    // an item that is no folder or cannot be read.
    std::int64_t Count() const;

    // The entry with that 1-based index, entries numbered in byte order of
    // their names, so that the order is the same on every machine. Null when
    // the index gives no entry (the folder changed meanwhile).
    std::shared_ptr<FolderItem> Item(std::int64_t index) const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}
