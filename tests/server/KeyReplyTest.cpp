/*
 * Sends a table of requests to the running server and compares each reply byte for byte with the
 * expected one. The key folder is filled before the start with keys of telling sizes and names,
 * and with entries that cannot be read as keys, so that the menu offers them all. Each case then
 * selects a row, sends its request on a new connection and expects the reply, the closing and a
 * single beep. The texts of the keys are kept by name, so that the expected record can be built
 * from what was written to the file.
 */
#include "KeyServerExchange.h"
#include "KeyServerFixture.h"

#include "platform/Beep.h"

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

using testsupport::Exchange;
using testsupport::TempHome;
using testsupport::fetch;
using testsupport::keyNameForThisYear;
using testsupport::keyRecordOf;
using testsupport::replyWith;
using testsupport::withoutKeyText;

namespace {

const std::string kNoPath = "<ERR>-2</ERR><ERRH>Aucun chemin dans l'url</ERRH>";
const std::string kNoKey = "<ERR>-3</ERR><ERRH>Aucune clef demandée !</ERRH>";
const std::string kNotSelected = "<ERR>-4</ERR><ERRH>La clef demandée n'est pas celle indiquée dans le menu "
                                 "de l'application de l'ordinateur !</ERRH>";
const std::string kNotFound = "<ERR>-43</ERR><ERRH>La clef demandée est introuvable sur l'ordinateur !</ERRH>";
const std::string kUnreadable = "<ERR>-49</ERR><ERRH>Impossible de lire la clef de l'ordinateur !</ERRH>";
const std::string kBadSize = "<ERR>-33</ERR><ERRH>Taille de clef de signature incohérente !</ERRH>";

// One character each, in two, three and four bytes of UTF-8. They make the count of characters
// differ from the count of bytes.
const std::string kTwoBytes = "\xC3\xA9";
const std::string kThreeBytes = "\xE2\x82\xAC";
const std::string kFourBytes = "\xF0\x9F\x94\x91";

class KeyReplyTest : public testsupport::KeyServerFixture {
protected:
    // Writes a key file named for this year; gives its name.
    std::string addKey(const std::string& stem, const std::string& text)
    {
        std::string name = keyNameForThisYear(stem);
        Home().AddKey(name, text);
        m_texts[name] = text;
        return name;
    }

    // Throws for a name that addKey did not record, such as the folder, the FIFO or the dangling
    // link.
    std::string recordOf(const std::string& name) { return keyRecordOf(name, m_texts.at(name)); }

    // Picks the row by its text, so the cases do not depend on the order of the menu. The ASSERT
    // leaves only this function: after a failure the calling test still goes on with its request.
    static void select(Window1& window, const std::string& name)
    {
        platform::PopupMenu& menu = window.PopupMenu1();
        for (int row = 0; row < menu.RowCount(); ++row) {
            if (menu.RowText(row) == name)
                menu.SetListIndex(row);
        }
        ASSERT_EQ(menu.Text(), name) << "the key list lacks that row";
    }

private:
    std::map<std::string, std::string> m_texts;
};

TEST_F(KeyReplyTest, EveryRequestGetsItsExactReplyAndOneBeep)
{
    const std::string key = addKey("key4000", TempHome::KeyText(4000, 'A'));
    // The four lengths from 3000 to 5000 stand on either side of both bounds: 3001 and 4999 are
    // served, 3000 and 5000 are refused.
    const std::string len3000 = addKey("len3000", TempHome::KeyText(3000, 'B'));
    const std::string len3001 = addKey("len3001", TempHome::KeyText(3001, 'C'));
    const std::string len4999 = addKey("len4999", TempHome::KeyText(4999, 'D'));
    const std::string len5000 = addKey("len5000", TempHome::KeyText(5000, 'E'));
    const std::string huge = addKey("huge", TempHome::KeyText(200000, 'F'));
    // A count in bytes would take the first for a sound key and the others for unsound ones.
    const std::string wide3000 = addKey("wide3000", kTwoBytes + TempHome::KeyText(2999, 'G'));
    // 1 + 4998 = 4999 characters, but 2 + 4998 = 5000 bytes. The text is served only if characters
    // are counted.
    const std::string wide4999 = addKey("wide4999", kTwoBytes + TempHome::KeyText(4998, 'H'));
    // 3 + 4996 = 4999 characters in 2 + 3 + 4 + 4996 = 5005 bytes.
    const std::string mixed4999
        = addKey("mixed4999", kTwoBytes + kThreeBytes + kFourBytes + TempHome::KeyText(4996, 'I'));
    // This name and the next differ only by the escape, so a server that decoded it would serve "a
    // b" when asked for "a%20b".
    const std::string percent = addKey("a%20b", TempHome::KeyText(3500, 'J'));
    const std::string blank = addKey("a b", TempHome::KeyText(3500, 'K'));
    const std::string question = addKey("a?b", TempHome::KeyText(3500, 'L'));
    const std::string dots = addKey("%2e%2e", TempHome::KeyText(3500, 'M'));
    const std::string gone = addKey("gone", TempHome::KeyText(3500, 'N'));
    const fs::path folder = Home().KeyFolderPath();
    const std::string directory = keyNameForThisYear("folder");
    fs::create_directory(folder / directory);
    const std::string fifo = keyNameForThisYear("fifo");
    // Opening a FIFO for reading normally blocks until a writer comes. None ever does here, so a
    // server that simply opened it would hang, and this test with it, as both run in one process.
    ASSERT_EQ(mkfifo((folder / fifo).c_str(), 0600), 0);
    const std::string dangling = keyNameForThisYear("dangling");
    // The link itself exists and is listed, but its target does not, so the expected reply is the
    // one for a missing key and not the one for an unreadable one.
    fs::create_symlink(folder / "nowhere", folder / dangling);

    Window1& window = StartProgram();
    ASSERT_TRUE(ServerListens());
    // Only after the start, so that the menu still has the row while the file is gone.
    fs::remove(folder / gone);
    // 14 keys, the folder, the FIFO and the link. The removed key is still among them, and a new
    // entry above changes this number.
    ASSERT_EQ(window.PopupMenu1().RowCount(), 17);

    struct Case {
        const char* what;
        std::string selected;
        std::string request;
        // The body alone: the loop adds the header lines through replyWith.
        std::string body;
    };
    const std::string get = "GET /" + key + " HTTP/1.1\r\n\r\n";
    // The expected replies fit a target that starts right after "GET " and ends at the first blank
    // or CR. So "GET /" + key + "\r\n" finds the key, while with a bare "\n" and no version the
    // target runs on to the blank after "Host:" and matches nothing. In the case about upper case,
    // substr(7) drops the 7 characters of "key4000" and keeps the rest of the name.
    const Case cases[] = {
        { "the selected key", key, get, recordOf(key) },
        { "headers as a phone sends them", key, testsupport::getRequest(key), recordOf(key) },
        { "no protocol version", key, "GET /" + key + "\r\n\r\n", recordOf(key) },
        { "a target without slash", key, "GET " + key + " HTTP/1.1\r\n\r\n", kNoPath },
        { "two blanks before the target", key, "GET  /" + key + " HTTP/1.1\r\n\r\n", kNoPath },
        { "GET alone", key, "GET\r\n\r\n", kNoPath },
        { "GET and a blank", key, "GET \r\n\r\n", kNoPath },
        { "the root", key, "GET / HTTP/1.1\r\n\r\n", kNoKey },
        { "another key than the selected one", key, "GET /" + len3001 + " HTTP/1.1\r\n\r\n", kNotSelected },
        { "the name in other case", key, "GET /KEY4000" + key.substr(7) + " HTTP/1.1\r\n\r\n", kNotSelected },
        { "a parent folder", key, "GET /../" + key + " HTTP/1.1\r\n\r\n", kNotSelected },
        { "a parent folder alone", key, "GET /../x HTTP/1.1\r\n\r\n", kNotSelected },
        { "an escaped parent folder", key, "GET /%2e%2e/" + key + " HTTP/1.1\r\n\r\n", kNotSelected },
        { "an escaped blank alone", key, "GET /%20 HTTP/1.1\r\n\r\n", kNotSelected },
        { "a query part", key, "GET /" + key + "?q=1 HTTP/1.1\r\n\r\n", kNotSelected },
        { "a name with an escape, taken raw", percent, "GET /" + percent + " HTTP/1.1\r\n\r\n", recordOf(percent) },
        { "an escape is not decoded", blank, "GET /" + percent + " HTTP/1.1\r\n\r\n", kNotSelected },
        { "a blank ends the target", blank, "GET /" + blank + " HTTP/1.1\r\n\r\n", kNotSelected },
        { "a question mark inside the name", question, "GET /" + question + " HTTP/1.1\r\n\r\n", recordOf(question) },
        { "escaped dots as a name", dots, "GET /" + dots + " HTTP/1.1\r\n\r\n", recordOf(dots) },
        { "a key removed after the list was filled", gone, "GET /" + gone + " HTTP/1.1\r\n\r\n", kNotFound },
        { "a link to nothing", dangling, "GET /" + dangling + " HTTP/1.1\r\n\r\n", kNotFound },
        { "a folder", directory, "GET /" + directory + " HTTP/1.1\r\n\r\n", kUnreadable },
        { "a FIFO without writer", fifo, "GET /" + fifo + " HTTP/1.1\r\n\r\n", kUnreadable },
        { "3000 characters", len3000, "GET /" + len3000 + " HTTP/1.1\r\n\r\n", kBadSize },
        { "3001 characters", len3001, "GET /" + len3001 + " HTTP/1.1\r\n\r\n", recordOf(len3001) },
        { "4999 characters", len4999, "GET /" + len4999 + " HTTP/1.1\r\n\r\n", recordOf(len4999) },
        { "5000 characters", len5000, "GET /" + len5000 + " HTTP/1.1\r\n\r\n", kBadSize },
        { "200000 characters", huge, "GET /" + huge + " HTTP/1.1\r\n\r\n", kBadSize },
        { "3000 characters in 3001 bytes", wide3000, "GET /" + wide3000 + " HTTP/1.1\r\n\r\n", kBadSize },
        { "4999 characters in 5000 bytes", wide4999, "GET /" + wide4999 + " HTTP/1.1\r\n\r\n", recordOf(wide4999) },
        { "4999 characters of up to four bytes", mixed4999, "GET /" + mixed4999 + " HTTP/1.1\r\n\r\n",
            recordOf(mixed4999) },
        { "line ends without CR", key, "GET /" + key + " HTTP/1.1\nHost: 127.0.0.1\n\n", recordOf(key) },
        { "no CR and no version", key, "GET /" + key + "\nHost: 127.0.0.1\n\n", kNotSelected },
        { "two requests in one arrival", key, "GET /x HTTP/1.1\r\n\r\n" + get, kNotSelected },
        { "the key after another request in one arrival", key, get + "GET /x HTTP/1.1\r\n\r\n", recordOf(key) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(window, c.selected);
        // Taken again for each case, since the counter is never set back.
        const int beeps = platform::BeepCount();
        const Exchange exchange = fetch(c.request);
        const std::string expected = replyWith(c.body);
        // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would print both strings, key
        // text included, on a failure.
        EXPECT_TRUE(exchange.reply == expected)
            << "got:\n" << withoutKeyText(exchange.reply) << "\nexpected:\n" << withoutKeyText(expected);
        EXPECT_TRUE(exchange.closed);
        // Error replies beep too, and an arrival with two requests in it beeps once.
        EXPECT_EQ(platform::BeepCount(), beeps + 1);
    }
}

}
