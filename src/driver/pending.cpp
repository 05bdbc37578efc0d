// Temporary bodies of routines whose subsystems have not landed; each is removed when the real one lands.
#include "driver/pending.h"

#include <cstdlib>

#include "state/driver.h"
#include "state/menu.h"

