/*
 * Sounds the alert through Qt and counts each call, whether or not anything is heard.
 */
#include "platform/Beep.h"

#include <QApplication>

namespace platform {

static int s_beepCount = 0;

void Beep()
{
    ++s_beepCount;
    QApplication::beep();
}

int BeepCount() { return s_beepCount; }

}
