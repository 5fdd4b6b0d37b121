// The tint of a unit that was just hit: the sprite turns red (green and blue
// at the flash's value) and brightens by the step each frame until the value
// reaches 255. With the defaults (start 100, step 10) a flash lasts 16 frames
// and its last tint has green and blue 250.
#pragma once

class C2DObject;

class CHitFlash {
public:
    void Start();
    bool IsActive() const { return _active; }
    // One frame of the flash on the sprite (nothing when not active).
    void Update(C2DObject& sprite);
    int GetValue() const { return _value; }

private:
    bool _active = false;
    int _value = 100;
    int _step = 10;
    int _start = 100;
};
