/*
 * Checks FolderItem against real files and links. The fixture makes a new temporary folder before
 * each of its tests and removes it with its contents afterwards, so the counts and listings
 * expected here hold nothing left by another test. The display name test needs no files, since it
 * works on the path text alone.
 */
#include "platform/FolderItem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class FolderItemTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string, which then holds
        // the path of the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "folderitem-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Stays empty if mkdtemp failed; TearDown still runs then and finds nothing to remove.
        m_root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    void CreateFile(const std::string& name) { std::ofstream(m_root / name) << "x"; }

    std::filesystem::path m_root;
};

TEST_F(FolderItemTest, ChildRefusesNamesThatReachOutsideTheFolder)
{
    platform::FolderItem folder(m_root.string());
    // The explicit length keeps the null byte inside the last name. Without it the string would
    // end at "a", which is a valid name.
    const std::string refused[] = { "", ".", "..", "a/b", "../x", "/", std::string("a\0b", 3) };
    for (const std::string& name : refused) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_EQ(folder.Child(name), nullptr);
    }

    const std::string accepted[] = { "x", "...", ".hidden", "cl\xC3\xA9.124.key" };
    for (const std::string& name : accepted) {
        SCOPED_TRACE(name);
        auto child = folder.Child(name);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->Path(), m_root.string() + "/" + name);
        EXPECT_EQ(child->DisplayName(), name);
        // Child returns an item for a name that is not there yet, so a non-null result does not
        // mean that the file exists.
        EXPECT_FALSE(child->Exists());
    }
}

TEST_F(FolderItemTest, ItemsAreInByteOrderAndListedAfreshAtEachCall)
{
    platform::FolderItem folder(m_root.string());
    CreateFile("b");
    CreateFile("a");
    EXPECT_EQ(folder.Count(), 2);
    ASSERT_NE(folder.Item(1), nullptr);
    EXPECT_EQ(folder.Item(1)->DisplayName(), "a");

    // Byte order puts capitals first and multi-byte names last.
    CreateFile("\xC3\xA4");
    CreateFile("B");
    // The first bytes decide: 42 for "B", 61 for "a", 62 for "b" and C3 for the last name, in
    // hexadecimal.
    const std::vector<std::string> expected = { "B", "a", "b", "\xC3\xA4" };
    ASSERT_EQ(folder.Count(), 4);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Items are numbered from 1, so with four of them both 0 and 5 are out of range.
        auto item = folder.Item(static_cast<std::int64_t>(i + 1));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->DisplayName(), expected[i]);
        EXPECT_TRUE(item->Exists());
    }
    EXPECT_EQ(folder.Item(0), nullptr);
    EXPECT_EQ(folder.Item(5), nullptr);

    EXPECT_EQ(folder.Child("a")->Count(), 0);
    EXPECT_EQ(folder.Child("missing")->Count(), 0);
}

TEST_F(FolderItemTest, ExistsFollowsLinks)
{
    CreateFile("file");
    std::filesystem::create_directory(m_root / "folder");
    std::filesystem::create_symlink(m_root / "file", m_root / "link");
    std::filesystem::create_symlink(m_root / "gone", m_root / "dangling");

    // The dangling link is itself present in the folder, but its target is not, and the target is
    // what counts.
    const std::pair<const char*, bool> cases[] = {
        { "file", true }, { "folder", true }, { "link", true }, { "dangling", false }, { "missing", false },
    };
    platform::FolderItem folder(m_root.string());
    for (const auto& [name, exists] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(folder.Child(name)->Exists(), exists);
    }
}

TEST(FolderItemDisplayName, IsTheLastPathComponent)
{
    // A slash at the end is passed over and does not give an empty name.
    const std::pair<const char*, const char*> cases[] = {
        { "/home/u/Documents", "Documents" }, { "/home/u/Clefs2/", "Clefs2" }, { "name", "name" },
    };
    for (const auto& [path, name] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::FolderItem(path).DisplayName(), name);
    }
}

}
