#pragma once

namespace platform {

// Sounds the system alert once.
void Beep();

// How many times Beep was called in this process, for tests.
int BeepCount();

}
