// Where killed ground units leave their craters: the game's background,
// which scrolls them with its first low layer. Declared here so that the
// troops reach the background without linking upward.
#pragma once

class ICraterMaker {
public:
    // A crater of the crater catalogue's type, centred on (x, y); a type
    // outside the catalogue leaves none.
    virtual void AddCrater(float x, float y, int type) = 0;

protected:
    ~ICraterMaker() = default;
};
