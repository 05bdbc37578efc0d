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
// Placeholder SITEMENU: returns at once, nothing changed.
void SITEMENU() {}
// Placeholder TIMEMENU: returns at once, nothing changed.
void TIMEMENU() {}
// Placeholder SATMENU: returns at once, nothing changed.
void SATMENU() {}
// Placeholder LIGHTMENU: returns at once, nothing changed.
void LIGHTMENU() {}
// Placeholder TIMEMSG (the format in full, until the date/time menus land): "21:30:05 ", "123:00:00".
std::string TIMEMSG(int16_t h, int16_t m, int16_t s) { std::string t = format_i(h, 3) + ":" + format_z(m, 2) + ":" + format_z(s, 2); return h < 100 ? t.substr(1) + " " : t; }
