// Menus and routines that the main menu calls and whose own files have not landed yet. Each stays
// declared here until its real header lands; then its declaration below gives way to an include of
// that header and its placeholder body in pending_menus.cpp is deleted.
#pragma once

#include <cstdint>
#include <string>

#include "menu/objectlookup.h"

// Star catalogue, deep-sky and map-attribute menus.
void STARMENU();
void DEEPMENU();
void MAPMENU();
// Site and date/time menus.
void SITEMENU();
void TIMEMENU();
// Satellite and lighting-constraint menus.
void SATMENU();
void LIGHTMENU();
// Hours (3 places), minutes and seconds (2 places, zero-filled) as "21:30:05 "; 9 characters.
std::string TIMEMSG(int16_t hours, int16_t minutes, int16_t seconds);
