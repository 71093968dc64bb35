/*
 * Builds the requests and replies that the server tests compare, and carries out one exchange over
 * a connection of its own. Nothing is shared between calls.
 */
#include "KeyServerExchange.h"

#include "support/LoopbackClient.h"

#include <gtest/gtest.h>

namespace testsupport {

Exchange fetch(const std::string& request)
{
    LoopbackClient client;
    if (!client.connect(kKeyServerPort)) {
        ADD_FAILURE() << "no connection to 127.0.0.1:" << kKeyServerPort;
        // The empty reply, not marked as closed, makes the caller's own checks fail too instead of
        // ending the test here.
        return {};
    }
    if (!client.send(request))
        ADD_FAILURE() << "the request could not be sent";
    LoopbackClient::Received received = client.receiveUntilClosed();
    return { received.bytes, received.closed };
}

std::string getRequest(const std::string& keyName)
{
    return "GET /" + keyName + " HTTP/1.1\r\nHost: 127.0.0.1:10999\r\nAccept: */*\r\n\r\n";
}

std::string replyWith(const std::string& body)
{
    // The length is in bytes, so an "é" in the body counts as two.
    return "HTTP/1.1 200 OK\r\n"
           "Content-Type: text/html\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n"
           "Connection: close\r\n\r\n" + body;
}

std::string keyRecordOf(const std::string& keyName, const std::string& keyText)
{
    return "<B>1</B><F>" + keyName + "</F><D>" + keyText + "</D>";
}

std::string withoutKeyText(const std::string& bytes)
{
    std::string shown;
    std::size_t from = 0;
    for (;;) {
        std::size_t open = bytes.find("<D>", from);
        if (open == std::string::npos)
            break;
        std::size_t close = bytes.find("</D>", open);
        // Without an end tag everything up to the end counts as key text, so a reply cut short is
        // masked too. "<D>abcd</D>" gives open 0 and end 7, hence 7 - 0 - 3 = 4 bytes.
        std::size_t end = close == std::string::npos ? bytes.size() : close;
        shown += bytes.substr(from, open + 3 - from);
        shown += "[" + std::to_string(end - open - 3) + " bytes of key text]";
        from = end;
    }
    return shown + bytes.substr(from);
}

}
