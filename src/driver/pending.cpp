// Temporary bodies of routines whose subsystems have not landed; each is removed when the real one lands.
#include "driver/pending.h"
