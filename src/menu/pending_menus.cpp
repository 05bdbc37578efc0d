// Temporary bodies of the menus and routines declared in pending_menus.h; each is removed when the
// real one lands.
#include "menu/pending_menus.h"

#include "state/numfmt.h"
