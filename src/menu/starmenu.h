// The star catalogue menu and the deep-sky menu, with the epoch question and two small helpers that
// other menus use.
#pragma once

#include <string>
#include <string_view>

#include "state/fixedtext.h"

// Star catalogue and its epoch, the map's epoch and equinox, the reductions, the magnitude range and
// the star labels; SETINSTANT runs on Return.
void STARMENU();

// Deep-sky objects on or off, their label type and their magnitude limit.
void DEEPMENU();

// Asks for an epoch or equinox as B1950, J2000 or MM/DD/YY[YY], asking again after an invalid date.
// The label names what is asked; its characters 5 and 6 tell the kind: "map epoch", "map equinox",
// anything else the catalogue epoch. An empty reply gives the map instant for the map's epoch or
// equinox (named "Ep of Date" or "Eq of Date", the of-date switch on) and keeps the catalogue epoch.
// jd: Julian date in/out; name: the text shown for it.
void EPOCHINPUT(std::string_view label, double& jd, FixedText<10>& name);

// "On " or "Off".
std::string ONOFF(bool flag);

// a takes the value of b, b that of c, and c the old value of a.
void TOGGLE(bool& a, bool& b, bool& c);
