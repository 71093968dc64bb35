#pragma once

#include <sys/resource.h>

namespace testsupport {

// Lowers the soft open-file limit of the process for as long as the object
// lives, and puts the previous limits back afterwards.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t soft);
    ~OpenFileLimit();
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

    bool applied() const { return m_applied; }

private:
    rlimit m_saved {};
    bool m_applied { false };
};

}
