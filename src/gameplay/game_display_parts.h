// The wiring of the bonuses, the heads-up display, the counters, the screen
// effects and the music into the game object's parts: each reaches the game
// and the hero through a small adapter made here.
#pragma once

#include <memory>

class c3DGame;
class CGameHero;
class ILabelPrinter;
struct GameParts;

// Fills the parts' label printer, bonus maker, display, score counter,
// stopwatches, fader, shaker and music. `hero` is the game's hero (AddPlayerParts); without one
// bonuses are never picked up and the display shows the hero's numbers as 0.
void AddDisplayParts(c3DGame& game, GameParts& parts, CGameHero* hero);

// Labels printed by the language keeper in the selected language: what the
// game's messages print through, and the menu's notices too.
std::unique_ptr<ILabelPrinter> MakeKeeperLabels();
