// Temporary bodies of the menus and routines declared in pending_menus.h; each is removed when the
// real one lands.
#include "menu/pending_menus.h"

#include "state/numfmt.h"

// Placeholder STARMENU: returns at once, nothing changed.
void STARMENU() {}
// Placeholder DEEPMENU: returns at once, nothing changed.
void DEEPMENU() {}
// Placeholder MAPMENU: returns at once, nothing changed.
void MAPMENU() {}
// Placeholder SATMENU: returns at once, nothing changed.
void SATMENU() {}
// Placeholder LIGHTMENU: returns at once, nothing changed.
void LIGHTMENU() {}
