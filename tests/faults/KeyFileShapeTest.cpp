/*
 * Puts entries of many awkward kinds in the key folder and checks the record the server gives for
 * each. The table of cases pairs a name with its expected body, and the set-up code creates the
 * entries by their index in that table, before the program starts. Each name is then selected in
 * the window's menu, asked for on a fresh connection, and checked for its body and for how much
 * the process read meanwhile.
 */
#include "faults/KeyServerFixture.h"

#include "common/TagRecord.h"
#include "platform/PopupMenu.h"
#include "support/ProcessGauges.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using common::ErrorCode;
using testsupport::HttpReply;
using testsupport::keyNameForThisYear;
using testsupport::TempHome;

namespace fs = std::filesystem;

namespace faults {

namespace {

constexpr std::size_t kHugeFileBytes = 50 * 1024 * 1024;

// Writes `head`, then `count` copies of `filler`, without holding the whole
// file in memory.
void WriteLongFile(const fs::path& path, const std::string& head, char filler, std::size_t count)
{
    std::ofstream file(path, std::ios::binary);
    file << head;
    // One chunk of 1 MiB is reused, so 50 MiB takes fifty writes; the minimum shortens the last
    // one when the count is not a multiple of the chunk.
    const std::string chunk(1024 * 1024, filler);
    for (std::size_t left = count; left > 0; left -= std::min(left, chunk.size()))
        file.write(chunk.data(), std::streamsize(std::min(left, chunk.size())));
}

class KeyFileShapeTest : public KeyServerFixture {
protected:
    // Selects the menu row of that name, as the user would.
    bool Select(const std::string& name)
    {
        // The text is read back after selecting, so the result is false both for a name the menu
        // does not list and for a selection that did not take.
        platform::PopupMenu& menu = Window1::Instance().PopupMenu1();
        for (int row = 0; row < menu.RowCount(); ++row) {
            if (menu.RowText(row) == name) {
                menu.SetListIndex(row);
                return menu.Text() == name;
            }
        }
        return false;
    }
};

TEST_F(KeyFileShapeTest, EveryKindOfKeyFileIsAnsweredAtOnceWithItsRecord)
{
    const std::string linkedText = TempHome::KeyText(4000, 'L');
    std::string wideText;
    // The character takes four bytes in UTF-8, so the text is 19,996 bytes long but only 4999
    // characters: a limit of 5000 applied to bytes would wrongly refuse it.
    for (int i = 0; i < 4999; ++i)
        wideText += "\xF0\x9F\x94\x91";
    struct Case {
        const char* what;
        std::string name;
        std::string expectedBody;
    };
    // The order of the rows matters: the set-up below refers to them as cases[0] to cases[9], so a
    // row inserted in the middle shifts every later index.
    const Case cases[] = {
        { "FIFO without a writer", keyNameForThisYear("tube"), common::errorRecord(ErrorCode::KeyUnreadable) },
        { "folder", keyNameForThisYear("dossier"), common::errorRecord(ErrorCode::KeyUnreadable) },
        { "dangling link", keyNameForThisYear("lien-casse"), common::errorRecord(ErrorCode::KeyNotFound) },
        // Links are followed: the user put that one there.
        { "link to a key in another folder", keyNameForThisYear("lien-ailleurs"),
            common::keyRecord(keyNameForThisYear("lien-ailleurs"), linkedText) },
        { "50 MB file", keyNameForThisYear("enorme"), common::errorRecord(ErrorCode::KeySizeInconsistent) },
        // Bytes 10xxxxxx begin no character: the count of characters alone
        // never reaches the bound on such a file, however long it is.
        { "50 MB file of bytes that begin no character", keyNameForThisYear("suite"),
            common::errorRecord(ErrorCode::KeySizeInconsistent) },
        { "4000 characters followed by 50 MB of such bytes", keyNameForThisYear("queue"),
            common::errorRecord(ErrorCode::KeySizeInconsistent) },
        // The longest sound key in bytes: 4999 characters of four bytes each.
        { "key of 4999 four-byte characters", keyNameForThisYear("larges"),
            common::keyRecord(keyNameForThisYear("larges"), wideText) },
        { "link to itself", keyNameForThisYear("boucle"), common::errorRecord(ErrorCode::KeyNotFound) },
        { "link to a device that never ends", keyNameForThisYear("zero"),
            common::errorRecord(ErrorCode::KeyUnreadable) },
    };
    const fs::path folder = Home().KeyFolderPath();
    const fs::path elsewhere = fs::path(Home().Path()) / "Ailleurs";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "cle.txt", std::ios::binary) << linkedText;
    // A plain blocking open for reading would wait on this FIFO until a writer came, and none ever
    // does.
    ASSERT_EQ(mkfifo((folder / cases[0].name).c_str(), 0600), 0);
    fs::create_directory(folder / cases[1].name);
    fs::create_symlink(folder / "absente", folder / cases[2].name);
    fs::create_symlink(elsewhere / "cle.txt", folder / cases[3].name);
    WriteLongFile(folder / cases[4].name, "", 'A', kHugeFileBytes);
    WriteLongFile(folder / cases[5].name, "", '\x80', kHugeFileBytes);
    WriteLongFile(folder / cases[6].name, TempHome::KeyText(4000, 'Q'), '\x80', kHugeFileBytes);
    Home().AddKey(cases[7].name, wideText);
    // Following this link never reaches a file; opening it fails with ELOOP rather than ENOENT,
    // yet the expected record is the one for a missing key.
    fs::create_symlink(folder / cases[8].name, folder / cases[8].name);
    fs::create_symlink("/dev/zero", folder / cases[9].name);
    // The entries must exist before this call, as Select can only pick names that the menu lists.
    StartWithKey();
    ASSERT_TRUE(NoMessageBox());

    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A request for a key other than the selected one gets a different error, so the selection
        // has to come before the request.
        ASSERT_TRUE(Select(test.name));
        // Taken just before the request, so that writing the files and starting the program do not
        // count. Reading a 50 MiB file whole would pass the 1 MiB limit fifty times over.
        const std::size_t readBefore = testsupport::bytesRead();
        double ms = 0;
        HttpReply reply = Get("/" + test.name, &ms);
        const std::size_t read = testsupport::bytesRead() - readBefore;
        EXPECT_TRUE(reply.whole);
        EXPECT_TRUE(reply.body == test.expectedBody) << "body of " << reply.body.size() << " bytes";
        // The answer is the same past the upper bound, so no file is read far beyond it.
        EXPECT_LT(read, 1024u * 1024u);
        std::printf("[figure] key file that is a %s answered in %.2f ms, %.0f kB read\n", test.what, ms,
            double(read) / 1024.0);
    }
    EXPECT_TRUE(NoMessageBox());
}

}

}
