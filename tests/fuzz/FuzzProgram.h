#pragma once

#include "fuzz/FuzzKeyServer.h"
#include "support/TempHome.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fuzzing {

// The program started in this process as its start-up does, in a temporary
// home whose key folder holds a sound key, a key of a wrong length, a folder
// named as a key and a key removed after the listing; and a server of the key
// server's connections beside it. The run time must be started first.
class FuzzProgram {
public:
    FuzzProgram();
    ~FuzzProgram();
    FuzzProgram(const FuzzProgram&) = delete;
    FuzzProgram& operator=(const FuzzProgram&) = delete;

    // Selects one of the four keys in the window, by `choice` modulo four.
    void SelectKey(std::size_t choice);

    std::uint16_t Port() const { return m_server->BoundPort(); }
    const FuzzKeyServer& Server() const { return *m_server; }
    // Every body a reply may carry: each error record and the sound key's record.
    const std::vector<std::string>& KnownBodies() const { return m_knownBodies; }

private:
    void start();

    testsupport::TempHome m_home;
    std::vector<std::string> m_keyNames;
    std::vector<std::string> m_knownBodies;
    std::vector<std::string> m_messageBoxes;
    std::unique_ptr<FuzzKeyServer> m_server;
};

}
