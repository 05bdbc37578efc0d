// Temporary bodies of the menus and routines declared in pending_menus.h; each is removed when the
// real one lands.
#include "menu/pending_menus.h"

#include "state/numfmt.h"

// Placeholder SATMENU: returns at once, nothing changed.
void SATMENU() {}
// Placeholder LIGHTMENU: returns at once, nothing changed.
void LIGHTMENU() {}
