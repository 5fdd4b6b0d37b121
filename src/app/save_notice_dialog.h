// The menu's notices that progress is not saved, in the words of the labels.
// One class serves two panels: the notice of saves that failed since the
// player last heard of it (what was not saved, progress, settings or both,
// why, the file and what to do), and the start's warning that nothing of this
// run will be saved (the place that takes no writes, its path, why, and what
// to do). Each path is fitted into its panel. OK, Enter or Escape close
// either (result 1).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/base_dialog.h"
#include "gui/static_text.h"
#include "gui/text_fit.h"
#include "profiles/save_failures.h"

// The label alias that says why a save failed.
const char* SaveFaultLabel(SaveFault fault);

// The label aliases of the start's warning: the place (the save folder, the
// folder that refused to hold it when it could not be made, a file that
// stands where one of its folders must be or a link there that leads to no
// folder, or the profile file alone), why, and the way on that fits the
// cause: what is lost (the settings are kept when only the profile file
// refuses writes) and what to do. A folder refused is told with the
// system's own reason, the argument of its `why`; so is the folder a link's
// way may not pass, a path whose end stays when it is cut. `path` is the
// place's path (the link's for a link), `target` what a link holds.
// A file of the folder that cannot be read is told with the system's reason
// under a title of its own: the rest of the progress is saved. A pipe, a
// socket or a device in a file's place is told as not a file instead, and a
// link that leads nowhere (round in a loop, or through more links than the
// system follows) as such, each with the way on that replaces it.
struct StartNoticeLabels {
    const char* place;
    const char* why;
    const char* way_on;
    std::string path;
    std::optional<std::string> why_argument;
    std::optional<std::string> target = std::nullopt;
    KeptEnd why_kept = KeptEnd::Head;
    const char* title = "UnsavedStartTitle";
};
StartNoticeLabels StartNoticeLabelsOf(const SaveFailure& warning, bool database);

// The label alias of the way on of the notice of saves that failed, for the
// fault: what the player can do so that the saves after it are kept.
const char* SaveNoticeWayOnLabel(SaveFault fault);

class CSaveNoticeDialog : public CBaseDialog {
public:
    // Opens the notice for the failures of the profile database and of the
    // settings file (at least one of them not empty): the first one names
    // why, its file (into ID_NOTICE_PATH, as for the start's warning) and
    // the way on.
    void Activate(const std::vector<SaveFailure>& progress, const std::vector<SaveFailure>& settings);
    // Opens the start's warning for the profile database and the settings
    // (at least one given): both, or the settings alone, mean the save
    // folder, unless the settings' names a file that cannot be read (which
    // gives way to the database's); the database alone means its file
    // (StartNoticeLabelsOf). The
    // path is printed into ID_NOTICE_PATH, an owner-drawn label: in its
    // label's look, in as many lines as the control's height holds, none
    // wider than its width, the first at its position; the label's text
    // marks a middle left out. A link and its target are fitted each on its
    // own, " -> " between them: the link's last line ends with " ->" and the
    // target's lines follow, or both share one line when it holds them.
    void ActivateAtStart(const std::optional<SaveFailure>& progress, const std::optional<SaveFailure>& settings);
    void OnClick(CBaseControl* control) override;
    void OnKeyDown(int virtual_key) override;
    void OnDrawText(CBaseControl* control, int index, int x, int y, const std::string& alias) override;

    // The path's lines as last printed.
    const std::vector<std::string>& GetPathLines() const { return _path_lines; }

private:
    // The path (and a link's target) to print into ID_NOTICE_PATH at the
    // next frame.
    void ShowPath(const std::string& path, const std::optional<std::string>& target = std::nullopt);
    void PrintPath(const CBaseControl& label, const std::string& alias);

    std::string _path;
    std::optional<std::string> _target;
    std::vector<std::string> _path_lines;
    CStaticText _path_text;
    bool _path_printed = false;
};
