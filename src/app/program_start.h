// The steps of the program's start that its road (program_run.h) runs in
// order, kept here so they can be run (and checked) on their own.
#pragma once

#include <memory>
#include <string>

class CGameStateKeeper;
class CSaveDir;
class CVantrel3;

// Reads auto_refresh_rate and show_poly (//Config/Options) and publisher
// (//Config/Executables) from the save folder's Config.xml when there is
// one with something in it, else from the shipped Config.xml in the content
// folder; an empty copy is passed over without a word, the settings keeper
// having reported it. The save folder's copy is the one of the folder held
// since the start's lock (CSaveDir::ReadFile). Throws when neither reads.
void ReadStartupKeys(const CSaveDir& save_dir);

// Reads the playfield bounds (//GameScreenPanel/Params left_bound and
// right_bound) from Settings/GameScreenPanel.xml and sets the middle
// between them. Throws when the file does not read.
void ReadPlayfieldBounds();

// The middle of the playfield: left + (right - left) / 2, truncated toward 0.
int PlayfieldCenter(int left, int right);

// Init and Run of the application, which is then deleted; after a run the
// first-run mark of the settings is cleared. False when Init failed (the
// application is kept) or the run ended as a failure; `failure` then gets
// the reason (CVantrel3::GetFailure). Exceptions pass on to the caller.
bool RunApplication(std::unique_ptr<CVantrel3>& app, CGameStateKeeper& settings, std::string* failure = nullptr);

// The end of a run: the first-run mark of the settings is cleared and saved.
void ClearFirstRun(CGameStateKeeper& settings);

// The program's exit status: 0 when it started and ended in order, else 1.
// A failure's reason ("" for none; it is in the log already) goes to
// standard error and a message box, which is not shown when an end signal
// came that the event pump did not take (the program was asked to end);
// why the box was not shown otherwise, or how it ended otherwise than by
// the player, goes to the log too.
int EndProgram(bool started, const std::string& failure);
