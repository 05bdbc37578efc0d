// The lighting menu: the Sun-on-satellite, Sun-at-site and Moon-on-satellite constraints of the pass
// search and the track drawing.
#pragma once

// Each key steps one constraint through its states; returns on Return.
void LIGHTMENU();
