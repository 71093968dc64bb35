/*
 * Pins the exact bytes of the records sent to a client and of the text put in the QR code.
 * Expected values are written out in full and not built with the functions under test, so a change
 * to a tag, a message or a line end shows up here.
 */
#include "common/QrPayload.h"
#include "common/TagRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TagRecord, ErrorRecordsAreExactBytes)
{
    // The length is in bytes, so each é counts as two. The first case has 13 for the ERR element,
    // 13 for the ERRH tags and 23 for the message, 49 in all.
    struct Case {
        common::ErrorCode code;
        std::string bytes;
        std::size_t length;
    };
    // "\xC3\xA9" is é; literals are split after it so that no hex digit follows.
    const Case cases[] = {
        { common::ErrorCode::NoPathInUrl, "<ERR>-2</ERR><ERRH>Aucun chemin dans l'url</ERRH>", 49 },
        { common::ErrorCode::NoKeyRequested, "<ERR>-3</ERR><ERRH>Aucune clef demand\xC3\xA9"
                                             "e !</ERRH>", 49 },
        { common::ErrorCode::KeyNotTheSelectedOne,
          "<ERR>-4</ERR><ERRH>La clef demand\xC3\xA9"
          "e n'est pas celle indiqu\xC3\xA9"
          "e dans le menu de l'application de l'ordinateur !</ERRH>", 117 },
        { common::ErrorCode::KeyNotFound, "<ERR>-43</ERR><ERRH>La clef demand\xC3\xA9"
                                          "e est introuvable sur l'ordinateur !</ERRH>", 79 },
        { common::ErrorCode::KeyUnreadable, "<ERR>-49</ERR><ERRH>Impossible de lire la clef de l'ordinateur !</ERRH>", 71 },
        { common::ErrorCode::KeySizeInconsistent, "<ERR>-33</ERR><ERRH>Taille de clef de signature incoh\xC3\xA9"
                                                  "rente !</ERRH>", 69 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // Tests the table's own literal first, so a slip in its escapes shows apart from a wrong
        // record.
        EXPECT_EQ(c.bytes.size(), c.length);
        EXPECT_EQ(common::errorRecord(c.code), c.bytes);
    }
}

TEST(TagRecord, TagsAreNotEscaped)
{
    EXPECT_EQ(common::tag("N", "a<b>&c"), "<N>a<b>&c</N>");
}

TEST(TagRecord, KeyRecordWrapsNameAndText)
{
    const std::string name = "alpha.124.key";
    const std::string text = "MIIB<secret>\r\nline";
    const std::string record = common::keyRecord(name, text);
    // The fixed part is 22 bytes: 8 for the B element and 7 for each of the F and D tag pairs.
    EXPECT_EQ(record.size(), 22 + name.size() + text.size());
    EXPECT_TRUE(record == "<B>1</B><F>" + name + "</F><D>" + text + "</D>");
}

TEST(QrPayload, NamesTheServerUrlAndTheKey)
{
    const std::string payload = common::qrPayload("192.168.1.20", "exemple.124.key");
    EXPECT_EQ(payload, "<URL>http://192.168.1.20:10999/</URL><N>exemple.124.key</N>\r\n\r\n");
    // The URL element takes 37 bytes, the N element 22 and the two line ends 4.
    EXPECT_EQ(payload.size(), 63u);
}

}
