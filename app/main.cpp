/*
 * Initializes the runtime, runs Main and returns the finalization result as the exit code.
 */
#include "app/Startup.h"
#include "platform/Runtime.h"

int main(int argc, char** argv)
{
    platform::RuntimeInit(argc, argv);
    Main();
    return platform::RuntimeFinalize();
}
