// The screen shake; see screen_shaker.h.
#include "gameplay/screen_shaker.h"

#include <cmath>

#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "platform/crt_random.h"

void CScreenShaker::Reset()
{
    _t = 0.0f;
    _active = false;
}

void CScreenShaker::Start()
{
    _t = kStartT;
    _active = true;
}

bool CScreenShaker::StepShake()
{
    return _active ? Update() : true;
}

bool CScreenShaker::Update()
{
    CHECK_ZERO_VALUE(_t, "Invalid Zero Value (CScreenShaker::Update)");
    // The jitter draws from the engine's generator: the shake is only seen,
    // and the game's own sequence must not depend on how long it ran.
    const int r1 = platform::CrtRand();
    const int r2 = platform::CrtRand();
    const float angle = _t != 0.0f ? 7.0f * std::sin(_t) / _t : 7.0f;
    if (g_EngineCore)
        g_EngineCore->SetWorldTransform(angle, kRestX + 5.0f - float(r2 % 20), kRestY + 5.0f - float(r1 % 20));
    _t += 1.0f;
    if (_t <= kEndT)
        return false;
    if (g_EngineCore)
        g_EngineCore->SetWorldTransform(0.0f, kRestX, kRestY);
    _active = false;
    return true;
}
