#pragma once

class QMenuBar;

namespace platform {

class MenuBar;

// Fills a Qt menu bar with the menus of `bar`: "&" mnemonics, "-" separators,
// "Cmd+" shortcuts on the platform's command key, the quit item's action, and
// the standard Edit entries acting on the focused control.
void PopulateNativeMenuBar(QMenuBar& native, const MenuBar& bar);

}
