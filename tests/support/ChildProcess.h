#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A program this test starts; the object owns it and ends it, if it still
// runs, when it is destroyed.
class ChildProcess {
public:
    // Variables to set, or to remove (no value), in the test's own environment.
    using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `command` (the program is looked up in PATH when it has no
    // slash); its standard output and error both go to the file `outputPath`
    // when one is given ("/dev/null" to silence it). False when it could not
    // be started.
    bool start(const std::vector<std::string>& command, const EnvironmentChanges& changes = {},
        const std::string& outputPath = {});

    bool isRunning();
    // The wait status once it has ended, or nothing when it still runs after
    // `timeoutMs`.
    std::optional<int> waitForExit(int timeoutMs);
    // Asks it to end (SIGTERM), then kills it if it does not end in time.
    void stop(int timeoutMs = 5000);

private:
    pid_t m_pid { -1 };
    std::optional<int> m_status;
};

}
