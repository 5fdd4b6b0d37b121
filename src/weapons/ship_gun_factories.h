// The guns of the missile, laser, grenade and lightning kinds, registered
// with the kinds (ship_gun.h). The program registers them once at start;
// tests that want those kinds armed do the same.
#pragma once

void RegisterShipGuns();
