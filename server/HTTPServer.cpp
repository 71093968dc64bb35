/*
 * Supplies a new HTTPConnection for each socket asked for, and reports an error's code before it
 * stops listening.
 */
#include "server/HTTPServer.h"

#include "platform/MsgBox.h"
#include "server/HTTPConnection.h"

#include <string>

std::shared_ptr<platform::TCPSocket> HTTPServer::Event_AddSocket()
{
    return std::make_shared<HTTPConnection>();
}

void HTTPServer::Event_Error(std::int64_t code)
{
    platform::MsgBox("Server Error: " + std::to_string(code));
    StopListening();
}
