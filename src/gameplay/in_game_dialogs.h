// The in-game dialogs as the game object drives them (IGameDialog): each
// adapter holds one dialog of the interface toolkit and runs its frame.
// AddDialogParts puts the pause, hints, statistics and game complete dialogs
// and the end of an episode into the game's parts.
#pragma once

#include "gameplay/game_screen_parts.h"
#include "gui/base_dialog.h"

class c3DGame;
struct GameParts;

template <typename Dialog>
class CGameDialogAdapter final : public IGameDialog {
public:
    template <typename... Args>
    explicit CGameDialogAdapter(Args&&... args) : _dialog(std::forward<Args>(args)...)
    {
    }

    void Load(const CXMLNode& node) override { _dialog.Load(node); }
    void OnShow() override { _dialog.OnShow(); }
    // Dialogs with a frame of their own (an embedded page, counters that
    // the player can hurry) run it; the others just draw with input.
    void Process() override
    {
        if constexpr (requires { _dialog.Update(); })
            _dialog.Update();
        else
            _dialog.Render(false);
    }
    void OnKeyDown(int key) override { _dialog.OnKeyDown(key); }
    int GetResult() override { return _dialog.GetResult(); }
    void SetResult(int result) override { _dialog.SetResult(result); }

    Dialog& Get() { return _dialog; }

private:
    Dialog _dialog;
};

// The dialogs and the episode end for the game; they live as long as the
// game object that takes the parts.
void AddDialogParts(c3DGame& game, GameParts& parts);
