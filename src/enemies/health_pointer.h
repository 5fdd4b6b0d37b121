// The blinking marker over a part of a complex unit that has just become
// vulnerable: a 64 x 64 sprite of its own, centred on its owner and turned
// with it, shown for 200 ticks, visible 14 ticks of every 30.
#pragma once

#include <cstdint>
#include <memory>

class C2DObject;

class CHealthPointer {
public:
    static constexpr uint32_t kShowTicks = 200;
    static constexpr uint32_t kBlinkPeriod = 30;
    static constexpr uint32_t kBlinkHidden = 16;

    CHealthPointer();
    ~CHealthPointer();
    CHealthPointer(const CHealthPointer&) = delete;
    CHealthPointer& operator=(const CHealthPointer&) = delete;

    // The owner's sprite is not owned and must outlive the pointer's use.
    void Init(C2DObject* owner);
    void Show();
    // Whether the marker was drawn this frame.
    bool Render();
    void Release();

    bool IsShown() const { return _shown; }

private:
    C2DObject* _owner = nullptr;
    std::unique_ptr<C2DObject> _obj;
    uint32_t _shown_tick = 0;
    bool _shown = false;
};
