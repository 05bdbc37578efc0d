// Menus and routines that the main menu calls and whose own files have not landed yet. Each stays
// declared here until its real header lands; then its declaration below gives way to an include of
// that header and its placeholder body in pending_menus.cpp is deleted.
#pragma once

#include <cstdint>
#include <string>

#include "menu/lightmenu.h"
#include "menu/mapmenu.h"
#include "menu/objectlookup.h"
#include "menu/satmenu.h"
#include "menu/sitemenu.h"
#include "menu/starmenu.h"
#include "menu/timemenu.h"
