// The randomness of the effect simulation: one-dimensional gradient noise for
// turbulence and the two ways particles draw from the program's 15-bit
// generator. InitNoise seeds that generator with 548485 when an effect player
// starts, so every later draw of the process follows from that seed; the
// noise tables are filled with the exact sequence of draws the effects were
// tuned with.
#pragma once

namespace Pyro {

// Seeds the generator and fills the noise tables.
void InitNoise();

// Gradient noise: 0 at whole numbers, smooth in between, the same value for
// the same argument. 0 for arguments that are not finite.
float Noise1D(float x);

// A draw between 0 and 1: (rand() & 0x7FFF) / 32767.
float RandomUnit();

// v spread by up to +-w times itself: v + v * r * w with r in [-1, 1) drawn
// as ((rand() & 0x7FFF) - 16384) / 16384.
float Vary(float v, float w);

} // namespace Pyro
