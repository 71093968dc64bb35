/*
 * Reads what has arrived, parses its request line, writes one reply to a GET and closes the
 * connection when sending completes.
 */
#include "server/HTTPConnection.h"

#include "common/Utf8Text.h"
#include "platform/Beep.h"
#include "server/KeyAnswer.h"
#include "server/RequestLine.h"
#include "window/Window1.h"

void HTTPConnection::Event_DataAvailable() { ProcessHeaders(ReadAll()); }

void HTTPConnection::ProcessHeaders(const std::string& arrival)
{
    RequestLine request = RequestLine::Parse(arrival);
    // Another method, or none at all, gets no reply and does not close the connection here.
    if (!common::textEquals(request.method, "GET"))
        return;
    platform::Beep();
    Window1& window = Window1::Instance();
    // The folder is only asked for once the name matched the selection.
    std::string body = keyAnswer(request.target, window.PopupMenu1().Text(), window.fkeyfolderpath);
    Write(replyFor(body));
}

void HTTPConnection::Event_SendComplete(bool) { Close(); }
