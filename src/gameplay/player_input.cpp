// The player's input and the demonstration recordings; see player_input.h.
#include "gameplay/player_input.h"

#include <algorithm>

#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/startup_options.h"
#include "gameplay/c3d_game.h"
#include "gameplay/joystick_ship_controller.h"
#include "gameplay/keyboard_ship_controller.h"
#include "gameplay/level_descr.h"
#include "gameplay/mouse_ship_controller.h"
#include "platform/clock.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/user_folders.h"

namespace {

// Windows virtual-key codes.
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kPause = 0x13;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kKey1 = 49;
constexpr int kKey9 = 57;
constexpr int kF1 = 112;
constexpr int kF5 = 116;
constexpr int kF6 = 117;
constexpr int kF9 = 120;
constexpr int kF10 = 121;
constexpr int kLeftShift = 160;
constexpr int kRightShift = 161;
constexpr int kLeftCtrl = 162;
constexpr int kRightCtrl = 163;
constexpr int kAlt = 18;

// Joystick button types (10 + button number).
constexpr int kJoyFire = 12;
constexpr int kJoySecondary = 10;
constexpr unsigned kJoyPause = 13;

} // namespace

// Returns whether the sorted list holds the tick, reusing _next when ticks are asked in rising
// order. With ticks {3, 5, 9}: asking 4 moves _next from 0 to 1 and answers false, asking 5
// answers true, and asking 2 afterwards goes back, so the binary search restarts at index 0 and
// answers false. A hit leaves _next on the match, so asking the same tick twice answers true both
// times.
bool CPlayerInput::CTickCursor::Holds(const std::vector<uint32_t>& ticks, uint32_t tick)
{
    // A tick earlier than the last one asked about, or an index past the end (which a list shorter
    // than the one last walked would leave), makes the forward walk unusable, so the place is
    // found again by binary search.
    if (tick < _last || _next > ticks.size())
        _next = size_t(std::lower_bound(ticks.begin(), ticks.end(), tick) - ticks.begin());
    _last = tick;
    // Normally this steps over at most a few entries, since each frame asks about the next tick.
    while (_next < ticks.size() && ticks[_next] < tick)
        ++_next;
    return _next < ticks.size() && ticks[_next] == tick;
}

CPlayerInput::CPlayerInput(c3DGame& game, std::shared_ptr<IGameInputDevices> devices,
                           std::optional<float> keyboard_speed)
    : _game(game), _devices(devices ? std::move(devices) : std::make_shared<IGameInputDevices>())
{
    // The push order must match ControllerIndex (mouse 0, keyboard 1, joystick 2), because
    // SelectController and GetController index this vector by those values.
    _controllers.push_back(std::make_shared<CMouseShipController>(*_devices));
    // Without a speed, the keyboard controller's one-argument constructor chooses its own.
    _controllers.push_back(keyboard_speed ? std::make_shared<CKeyboardShipController>(*_devices, *keyboard_speed)
                                          : std::make_shared<CKeyboardShipController>(*_devices));
    _controllers.push_back(std::make_shared<CJoystickShipController>(*_devices));
}

CPlayerInput::~CPlayerInput() = default;

// These are the states in which fire and secondary-gun selection are ignored, both in OnKeyDown
// and in ProcessInput.
bool CPlayerInput::IsLevelEnding() const
{
    const int state = _game.GetCurrentState();
    return state == gsNextLevel || state == gsNextEpisode || state == gsGameWon;
}

void CPlayerInput::OnKeyDown(int key)
{
    // The state is read before the pause dialog sees the key, so the branches below act on the
    // state the press arrived in.
    const int state = _game.GetCurrentState();
    _game.PassKeyToPauseDialog(key);
    if (key == kEscape || key == kPause) {
        if (state == gsHint)
            _game.CloseHints();
        else
            _game.RequestPause();
    } else if (key == kF1) {
        // F1 opens the hints only from gsDefault; in any other state except gsHint it does
        // nothing.
        if (state == gsHint)
            _game.CloseHints();
        else if (state == gsDefault)
            _game.ChangeGameState(gsHint);
    }
    IKeyboardController* keys = _devices->Keyboard();
    if (_hero && !IsLevelEnding()) {
        // Keys '1' to '9' map to slots 0 to 8. With three secondary guns, '4' gives slot 3, which
        // is not below the count, so it is ignored.
        if (key >= kKey1 && key <= kKey9 && key - kKey1 < _hero->GetSecondaryCount())
            _hero->SelectSecondary(key - kKey1);
        // Any key while a Shift is held, so the Shift's own repeat fires again and again.
        if (keys && (keys->IsKeyDownNow(kRightShift) || keys->IsKeyDownNow(kLeftShift))) {
            _hero->FireSecondary();
            // Recorded like the buttons' fire, so a replay fires it too.
            if (_demo && _record_demo)
                _recording.secondary_ticks.push_back(_game.GetTimer());
        }
    }
    // Everything below is a debug action and needs both g_DebugKeys and a bound hero.
    if (!g_DebugKeys || !_hero)
        return;
    if (key == kF5)
        _hero->SetGodMode(true);
    else if (key == kF6)
        _hero->SetGodMode(false);
    // Page Up and Page Down step the power by one and Home and End step the type by one, each
    // keeping the other field as read here.
    const PrimaryCannonType gun = _hero->GetPrimaryCannonType();
    if (key == kPageUp)
        _hero->SetPrimaryCannonType(gun.type, gun.power + 1);
    else if (key == kPageDown)
        _hero->SetPrimaryCannonType(gun.type, gun.power - 1);
    else if (key == kHome)
        _hero->SetPrimaryCannonType(gun.type + 1, gun.power);
    else if (key == kEnd)
        _hero->SetPrimaryCannonType(gun.type - 1, gun.power);
}

// Polled once a frame, in this order: the joystick pause, a paused game stops everything, a replay
// is left on any mouse button, a finished game is left on a click or Enter, then fire and debug
// keys.
void CPlayerInput::ProcessInput()
{
    IMouseController* mouse = _devices->Mouse();
    IKeyboardController* keys = _devices->Keyboard();
    IJoystickController* joystick = _devices->Joystick();
    // This is checked before the paused test, so the button is still seen while the game is
    // paused.
    if (joystick && joystick->IsPressed(kJoyPause))
        _game.RequestPause();
    if (_game.IsPaused())
        return;
    // Returning here also keeps the click that ends a replay from being taken as fire.
    if (IsReplaying() && mouse && mouse->IsAnyButtonDown()) {
        _game.SetExitCode(GAME_EXIT_LEAVE);
        return;
    }
    if (_game.GetCurrentState() == gsGameOver &&
        ((mouse && mouse->IsButtonPressed(0)) || (keys && keys->IsKeyDownNow(kEnter)))) {
        _game.SetExitCode(GAME_EXIT_LEAVE);
        return;
    }
    if (!IsLevelEnding())
        ProcessFire();
    if (g_DebugKeys)
        ProcessDebugKeys();
}

// Live fire is recorded at the current timer value, and during a replay the recorded ticks are
// fired through the cursors. Live and replayed fire each call FirePrimary or FireSecondary, so a
// tick with both calls it twice.
void CPlayerInput::ProcessFire()
{
    if (!_hero)
        return;
    IMouseController* mouse = _devices->Mouse();
    IKeyboardController* keys = _devices->Keyboard();
    IJoystickController* joystick = _devices->Joystick();
    const uint32_t tick = _game.GetTimer();
    // This is computed once, so every push below uses the same tick and the same mode.
    const bool recording = _demo && _record_demo;

    if ((keys && (keys->IsKeyDownNow(kRightCtrl) || keys->IsKeyDownNow(kLeftCtrl))) ||
        (mouse && mouse->IsButtonDown(0)) || (joystick && joystick->IsDown(kJoyFire))) {
        _hero->FirePrimary();
        if (recording)
            _recording.primary_ticks.push_back(tick);
    }
    // Replayed fire comes on top of live fire.
    if (IsReplaying() && _primary_cursor.Holds(_recording.primary_ticks, tick))
        _hero->FirePrimary();
    if (IsReplaying() && _secondary_cursor.Holds(_recording.secondary_ticks, tick))
        _hero->FireSecondary();
    if ((mouse && mouse->IsButtonDown(1)) || (joystick && joystick->IsDown(kJoySecondary))) {
        _hero->FireSecondary();
        if (recording)
            _recording.secondary_ticks.push_back(tick);
    }
    // A negative wheel value selects the next secondary gun and a positive one the previous; zero,
    // or no mouse, changes nothing.
    const int wheel = mouse ? mouse->GetWheel() : 0;
    if (wheel < 0)
        _hero->NextSecondary();
    else if (wheel > 0)
        _hero->PrevSecondary();
}

// Polled every frame, so a held Alt plus digit adds 10 rounds each frame. The 80 ms sleep for each
// held digit blocks the thread and spaces those additions out.
void CPlayerInput::ProcessDebugKeys()
{
    IKeyboardController* keys = _devices->Keyboard();
    if (!keys)
        return;
    if (_hero && keys->IsKeyDownNow(kAlt)) {
        for (int n = 0; n < 9; ++n) {
            if (keys->IsKeyDownNow(unsigned(kKey1 + n))) {
                _hero->SetSecondaryAmmo(n, _hero->GetSecondaryAmmo(n) + 10);
                platform::SleepMs(80);
            }
        }
    }
    if (keys->IsKeyDownNow(kF9))
        _game.SetExitCode(GAME_EXIT_LEVEL_DONE);
    // F10 restarts the level except while the game is moving on to the next level.
    if (keys->IsKeyDownNow(kF10) && _game.GetCurrentState() != gsNextLevel)
        _game.RestartLevel();
}

void CPlayerInput::SelectController(int index)
{
    // An index outside 0..2 does not leave the old choice in place; it switches steering to the
    // mouse.
    if (!LOG_ASSERT(index >= 0 && unsigned(index) < _controllers.size())) {
        GetLog().Print(LOG_WARNING, "Warning: no ship controller %d, steering with the mouse!", index);
        _controller_index = kMouse;
        return;
    }
    _controller_index = unsigned(index);
}

IShipController* CPlayerInput::GetController(unsigned index)
{
    // The failed check is logged and null is returned, so callers test the pointer, as
    // SetControllerPosition and ReadController do.
    if (!LogAssertCheck(index < _controllers.size(), "index < _controllers.size()", __FILE__, __LINE__))
        return nullptr;
    return _controllers[index].get();
}

IShipController* CPlayerInput::SteeringController()
{
    // The keyboard and the mouse are used as selected; only the joystick needs the fallback below.
    if (_controller_index != kJoystick)
        return GetController(_controller_index);
    // Without a joystick the ship would stand still and the game could not
    // be played: the mouse steers until one is plugged in. The hero centres
    // the controller every frame, so the change needs no hand-over.
    IJoystickController* joystick = _devices->Joystick();
    const bool missing = !joystick || !joystick->IsAttached();
    // Logging only when the state flips means an unplugged joystick warns once, not every frame.
    if (missing != _joystick_missing) {
        _joystick_missing = missing;
        if (missing)
            GetLog().Print(LOG_WARNING, "Warning: no joystick attached, steering with the mouse until one is!");
        else
            GetLog().Print(LOG_INFO, "Joystick attached, steering with it.");
    }
    return GetController(missing ? unsigned(kMouse) : unsigned(kJoystick));
}

void CPlayerInput::SetControllerPosition(int x, int y)
{
    if (IShipController* controller = SteeringController())
        controller->SetPosition(x, y);
}

float CPlayerInput::ReadController(bool y)
{
    IShipController* controller = SteeringController();
    if (!controller)
        return y ? float(_devices->ScreenHeight() / 2) : float(_devices->ScreenWidth() / 2);
    // Outside recording, every call reads the controller afresh.
    if (!(_demo && _record_demo))
        return float(y ? controller->GetY() : controller->GetX());
    // While recording, the first read of a tick is the value the hero steers
    // by at that tick; that is what the recording keeps.
    const unsigned tick = _game.GetTimer();
    // A new tick drops both cached values, so each tick records its own first read.
    if (tick != _cached_tick) {
        _cached_tick = tick;
        _have_x = _have_y = false;
    }
    bool& have = y ? _have_y : _have_x;
    float& value = y ? _cached_y : _cached_x;
    if (!have) {
        value = float(y ? controller->GetY() : controller->GetX());
        have = true;
    }
    return value;
}

float CPlayerInput::GetControllerX()
{
    if (!IsReplaying())
        return ReadController(false);
    const unsigned tick = _game.GetTimer();
    // Ticks past the recorded length, such as a level outlasting its recording, steer to the
    // screen centre.
    if (tick < _recording.positions.size())
        return _recording.positions[tick].x;
    return float(_devices->ScreenWidth() / 2);
}

float CPlayerInput::GetControllerY()
{
    if (!IsReplaying())
        return ReadController(true);
    const unsigned tick = _game.GetTimer();
    if (tick < _recording.positions.size())
        return _recording.positions[tick].y;
    return float(_devices->ScreenHeight() / 2);
}

bool CPlayerInput::SetDemoMode(bool demo, bool record)
{
    _demo = demo;
    _record_demo = record;
    // Clearing the cached reads keeps values taken before the mode change out of the first
    // recorded tick.
    _have_x = _have_y = false;
    if (!demo)
        return false;
    // The old recording and both cursors are reset before a load or a new recording starts.
    _recording = DemoInfo();
    _primary_cursor.Rewind();
    _secondary_cursor.Rewind();
    // A replay whose recording cannot be loaded turns into a recording, and the return value tells
    // the caller which mode resulted.
    if (!record && !LoadDemoInfo()) {
        GetLog().Print(LOG_ERROR, "Error: DemoInfo file is corrupted! Entering record demo mode...");
        _record_demo = true;
    }
    return _record_demo;
}

void CPlayerInput::RecordDemoTick()
{
    if (!(_demo && _record_demo))
        return;
    const unsigned tick = _game.GetTimer();
    // Ticks at or past kMaxPositions are dropped, which caps the recording's size.
    if (tick >= DemoInfo::kMaxPositions)
        return;
    const CVector centre(float(_devices->ScreenWidth() / 2), float(_devices->ScreenHeight() / 2));
    // Skipped ticks are filled with the centre. If positions has 3 entries and tick 5 arrives, it
    // grows to 6 with entries 3 to 5 at the centre, and entry 5 is then overwritten below.
    if (_recording.positions.size() <= tick)
        _recording.positions.resize(size_t(tick) + 1, centre);
    // A tick at which the hero did not steer (dying, paused) keeps the centre.
    CVector point = centre;
    // The cache counts only if it was filled at this very tick; a value from an earlier tick would
    // shift the replay.
    if (tick == _cached_tick) {
        if (_have_x)
            point.x = _cached_x;
        if (_have_y)
            point.y = _cached_y;
    }
    _recording.positions[tick] = point;
}

std::string CPlayerInput::SaveFolder() const
{
    return _save_folder_set ? _save_folder : CSaveDir::Instance().GetPath();
}

std::string CPlayerInput::DemoFileName() const
{
    const CLevelDescr* level = _demo ? _game.GetLevelDesc() : nullptr;
    // Outside demo mode, or with no level, the name is empty, and both loading and saving then do
    // nothing.
    return level ? level->demo_file : std::string();
}

bool CPlayerInput::DecodeDemoFile(const std::string& path, bool saved, bool& found)
{
    std::vector<uint8_t> bytes;
    // found reports only whether the bytes were read, separately from whether they decode.
    found = saved ? FOP::ReadSavedFile(path, bytes) : FOP::CFileOpener::Instance().ReadFile(path, bytes);
    if (!found)
        return false;
    std::string error;
    std::string warning;
    // Decode writes into _recording directly, so after a failure _recording may hold partial data.
    // SetDemoMode then switches to recording without clearing it.
    if (!DemoInfo::Decode(bytes.data(), bytes.size(), _recording, error, warning)) {
        GetLog().Print(LOG_ERROR, "Error: demo recording %s: %s!", platform::EscapedName(path).c_str(), error.c_str());
        return false;
    }
    if (!warning.empty())
        GetLog().Print(LOG_WARNING, "Warning: demo recording %s: %s.", platform::EscapedName(path).c_str(),
                       warning.c_str());
    // A replay only asks whether a tick is in a list, so a file whose ticks
    // are out of order fires the same once they are put in order for the
    // cursors.
    for (std::vector<uint32_t>* ticks : {&_recording.primary_ticks, &_recording.secondary_ticks}) {
        if (!std::is_sorted(ticks->begin(), ticks->end()))
            std::sort(ticks->begin(), ticks->end());
    }
    // The cursors may have walked the previous lists, so they restart from the first tick.
    _primary_cursor.Rewind();
    _secondary_cursor.Rewind();
    return true;
}

bool CPlayerInput::LoadDemoInfo()
{
    const std::string name = DemoFileName();
    if (name.empty())
        return false;
    // A damaged shipped file still leaves the save folder's recording.
    bool found = false;
    // A shipped file that is missing or fails to decode falls back to the copy in the save folder.
    if (DecodeDemoFile(name, false, found))
        return true;
    return DecodeDemoFile(SavedDemoPath(name), true, found);
}

// With the name "demos\Level_0.dat", the result is the save folder followed by
// "demos/Level_0.dat".
std::string CPlayerInput::SavedDemoPath(std::string name) const
{
    // The content name's folders become the save folder's own; the save
    // folder's path is taken as it is.
    std::replace(name.begin(), name.end(), '\\', '/');
    return SaveFolder() + name;
}

void CPlayerInput::SaveDemoInfo()
{
    // A run that started without its save folder writes nothing into one.
    if (!_save_folder_set && CSaveDir::Instance().KeepsNothing())
        return;
    std::string name = DemoFileName();
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string folder = SaveFolder();
    const std::string path = SavedDemoPath(name);
    bool ok = !name.empty() && !folder.empty();
    // The folders of the file's path below the save folder.
    for (size_t slash = name.find('/'); ok && slash != std::string::npos; slash = name.find('/', slash + 1))
        ok = platform::CreateFolder(folder + name.substr(0, slash), 0700);
    // The file is replaced atomically, so a failed write leaves any earlier recording whole; every
    // failure, including an empty name or folder, logs the same error.
    const std::vector<uint8_t> bytes = _recording.Encode();
    if (!ok || !platform::WriteFileAtomically(path, bytes.data(), bytes.size()))
        GetLog().Print(LOG_ERROR, "Error: cannot create file %s!", platform::EscapedName(path).c_str());
}
