#include "platform/Runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary starts the run time as the program does, on Qt's
// offscreen platform unless a display is asked for.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    platform::RuntimeInit(argc, argv);
    int status = RUN_ALL_TESTS();
    platform::RuntimeFinalize();
    return status;
}
