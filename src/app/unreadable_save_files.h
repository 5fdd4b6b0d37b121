// The start's look at the save folder's files that hold the player's own
// values (the settings in Config.xml, the value store in Registry.xml) and
// are there but cannot be read: no right to read them, a disk that fails, a
// folder in a file's place, or no file at all (a pipe, a socket, a device),
// which is told as not a file, or a link that leads nowhere (round in a
// loop, or through more links than the system follows), told as such. Such
// a file is never written over in this run, and the player is told so once,
// with the system's reason and the way on: on standard error and in the log
// at once, and by the menu's notice at its first frame, in the player's
// language.
#pragma once

#include <string>

class CGameStateKeeper;
class CSaveDir;

// At start: tells each such file of the save folder; the settings file's
// warning (else the value store's) waits with the settings' save failures
// for the menu.
void WarnOfUnreadableSaveFiles(const CSaveDir& save_dir, CGameStateKeeper& settings);
