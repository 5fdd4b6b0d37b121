// The in-game dialogs among the game's parts; see in_game_dialogs.h.
#include "gameplay/in_game_dialogs.h"

#include "gameplay/episode_end.h"
#include "gameplay/game_complete_dialog.h"
#include "gameplay/game_parts.h"
#include "gameplay/hints_dialog.h"
#include "gameplay/pause_dialog.h"
#include "gameplay/statistics_dialog.h"

void AddDialogParts(c3DGame& game, GameParts& parts)
{
    parts.pause_dialog = std::make_unique<CGameDialogAdapter<CPauseDialog>>();
    parts.hints_dialog = std::make_unique<CGameDialogAdapter<CHintsDialog>>();
    // The statistics adapter is kept in a local first, so the episode end can take a reference to
    // its dialog before ownership moves into parts. Moving the unique_ptr keeps the same object,
    // so that reference stays valid.
    auto statistics = std::make_unique<CGameDialogAdapter<CStatisticsDialog>>();
    parts.episode_end = std::make_unique<CEpisodeEnd>(game, statistics->Get());
    parts.statistics_dialog = std::move(statistics);
    parts.game_complete_dialog = std::make_unique<CGameDialogAdapter<CGameCompleteDialog>>(&game);
}
