// Routines of other subsystems that the driver calls. Each stays declared here until its own header
// lands; then its declaration below is replaced by an include of that header.
#pragma once

#include <cstdint>
#include <string_view>

#include "astro/deltat.h"

// --- configuration ---
#include "config/getconfig.h"

// --- element sets and propagators ---
#include "sgp/selectelems.h"
#include "sgp/sgpinit.h"

// --- intro screen ---
#include "intro/intro.h"

// --- main menu ---
#include "menu/mainmenu.h"

// --- grids ---
#include "sky/altazrange.h"
#include "sky/grids.h"

// --- sky ---
#include "sky/stars.h"

// --- tracks ---
#include "tracks/alltracks.h"
#include "tracks/tracks.h"

// --- land ---
#include "land/land.h"

// --- cursor read-out ---
#include "graphics/cursor.h"
#include "graphics/output1.h"

// --- plot file ---
#include "graphics/pen.h"

// --- map frame and captions (texts in MAPCAPTION) ---
#include "driver/frame.h"
