/*
 * Replaces only the soft limit and keeps the hard one, which lets an unprivileged process raise
 * the soft limit again; the destructor restores only what was really changed.
 */
#include "support/OpenFileLimit.h"

namespace testsupport {

OpenFileLimit::OpenFileLimit(rlim_t soft)
{
    if (getrlimit(RLIMIT_NOFILE, &m_saved) != 0)
        return;
    rlimit lowered = m_saved;
    lowered.rlim_cur = soft;
    m_applied = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
}

OpenFileLimit::~OpenFileLimit()
{
    if (m_applied)
        setrlimit(RLIMIT_NOFILE, &m_saved);
}

}
