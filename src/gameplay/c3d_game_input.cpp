// The game object's side of the player's input: the pause and hint rules the
// input asks for. The input itself is CPlayerInput (player_input.h).
#include "gameplay/c3d_game.h"

void c3DGame::RequestPause()
{
    if (_demo || _state == gsGameOver) {
        SetExitCode(GAME_EXIT_LEAVE);
        return;
    }
    if (_state == gsPause) {
        ResumeWatches();
        ChangeGameState(_pause_return);
        return;
    }
    ChangeGameState(gsPause);
}

void c3DGame::CloseHints()
{
    if (_state != gsHint)
        return;
    ResumeWatches();
    ChangeGameState(_hint_return);
}

void c3DGame::PassKeyToPauseDialog(int key)
{
    if (_state == gsPause)
        _parts.pause_dialog->OnKeyDown(key);
}

void c3DGame::RestartLevel()
{
    // The application goes on with the level after the one it reads back.
    --_level;
    SetExitCode(GAME_EXIT_LEVEL_DONE);
}
