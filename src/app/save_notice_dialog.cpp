// The notices of saves that fail.
#include "app/save_notice_dialog.h"

#include <algorithm>
#include <cerrno>

#include "gui/language_keeper.h"
#include "gui/menu_label.h"
#include "gui/text_fit.h"
#include "platform/file_system.h"
#include "platform/float_to_int.h"
#include "platform/system_facts.h"
#include "platform/virtual_keys.h"

namespace {

// A path takes at most this many lines, whatever the panel's label allows.
constexpr int kMaxPathLines = 8;

// A link and what it holds in at most max_lines lines, each fitted on its
// own so that the arrow between them stays however long either is: on one
// line when it holds both, else the link's lines, the last ending with " ->",
// then the target's in the lines left (one at least). On a single line each
// has its half.
std::vector<std::string> FitLinkInLines(const std::string& link, const std::string& target, int max_width,
                                        int max_lines, const std::string& ellipsis, const TextMeasure& measure)
{
    constexpr const char* kArrow = " ->";
    if (const std::string whole = link + kArrow + " " + target; measure(whole) <= max_width)
        return {whole};
    if (max_lines < 2) {
        const int half = (max_width - measure(std::string(kArrow) + " ")) / 2;
        const std::vector<std::string> head = FitTextInLines(link, half, 1, ellipsis, measure);
        const std::vector<std::string> tail = FitTextInLines(target, half, 1, ellipsis, measure);
        if (head.empty() || tail.empty())
            return {};
        return {head.front() + kArrow + " " + tail.front()};
    }
    std::vector<std::string> lines =
        FitTextInLines(link, max_width - measure(kArrow), max_lines - 1, ellipsis, measure);
    if (lines.empty())
        return {};
    lines.back() += kArrow;
    const std::vector<std::string> rest =
        FitTextInLines(target, max_width, max_lines - int(lines.size()), ellipsis, measure);
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

void SetLabelCaption(CBaseDialog& dialog, const char* id, const char* alias)
{
    if (auto* label = dialog.HasControl(id) ? dialog.GetControlAs<CMenuLabel>(id) : nullptr)
        label->SetCaption(alias);
}

} // namespace

const char* SaveFaultLabel(SaveFault fault)
{
    switch (fault) {
    case SaveFault::ReadOnly:
        return "SaveReasonReadOnly";
    case SaveFault::DiskFull:
        return "SaveReasonDiskFull";
    case SaveFault::Locked:
        return "SaveReasonLocked";
    case SaveFault::PathTooLong:
        return "SaveReasonPathTooLong";
    case SaveFault::NotThere:
        return "SaveReasonNotThere";
    case SaveFault::Replaced:
        return "SaveReasonReplaced";
    case SaveFault::Unsearchable:
        return "SaveReasonUnsearchable";
    case SaveFault::Other:
        break;
    }
    return "SaveReasonOther";
}

StartNoticeLabels StartNoticeLabelsOf(const SaveFailure& warning, bool database)
{
    const SaveFault fault = warning.fault;
    StartNoticeLabels labels{database           ? "UnsavedStartDatabase"
                             : warning.not_made ? "UnsavedStartFolderNotMade"
                                                : "UnsavedStartFolder",
                             SaveFaultLabel(fault), "UnsavedStartWayOn", warning.file, std::nullopt};
    // The folder's own words would say the save folder is read-only, or
    // that it cannot be written. A folder that could not be made is told by
    // the folder that refused it and with the system's reason: "read-only"
    // would be wrong for a folder the player may not write to.
    // A file where a folder must be is named itself, with the way on that
    // moves it out of the way; a link that leads to no folder with what it
    // holds, as ls -l shows it, and the way on that brings back its place
    // or removes it.
    const auto link = [&](const char* why, const char* way_on) {
        return StartNoticeLabels{"UnsavedStartLinkInTheWay", why, way_on, warning.in_the_way, std::nullopt,
                                 warning.link_target};
    };
    // Another folder took the save folder's place while the game ran: the
    // folder is named, and what this run does about it.
    if (!database && fault == SaveFault::Replaced)
        return {"UnsavedStartFolderReplaced", "SaveReasonReplaced", "UnsavedStartWayOnReplaced", warning.file,
                std::nullopt};
    // A pipe, a socket or a device in the file's place is told as what it
    // is not, a link there that leads nowhere as such: the system's words
    // ("Invalid argument", "Too many levels of symbolic links") would
    // mislead, and no change of rights mends either.
    const bool to_nowhere = warning.unreadable == platform::kLinkLeadsNowhereError;
    if (!database && (to_nowhere || warning.unreadable == platform::kNotAFileError)) {
        StartNoticeLabels out_of_place{"UnreadableStartFile",
                                       to_nowhere ? "SaveReasonLinkLeadsNowhere" : "SaveReasonNotAFile",
                                       to_nowhere ? "UnreadableStartWayOnLink" : "UnreadableStartWayOnNotAFile",
                                       warning.file, std::nullopt};
        out_of_place.title = "UnreadableStartTitle";
        return out_of_place;
    }
    // A folder on the save folder's way that may not be searched: the save
    // folder is named, and that folder in why, its end kept.
    if (!database && fault == SaveFault::Unsearchable) {
        StartNoticeLabels unreachable{"UnsavedStartFolderUnreachable", "SaveReasonLinkUnsearchable",
                                      "UnsavedStartWayOnUnsearchable", warning.file, warning.unsearchable};
        unreachable.why_kept = KeptEnd::Tail;
        return unreachable;
    }
    if (!database && warning.unreadable != 0) {
        StartNoticeLabels unreadable{"UnreadableStartFile", "SaveReasonSystem",
                                     warning.unreadable == EISDIR ? "UnreadableStartWayOnFolder"
                                                                  : "UnreadableStartWayOn",
                                     warning.file, platform::ErrorText(warning.unreadable)};
        unreadable.title = "UnreadableStartTitle";
        return unreadable;
    }
    if (!database) {
        switch (InTheWayOf(warning)) {
        case InTheWay::File:
            return {"UnsavedStartFileInTheWay", "SaveReasonFileInTheWay", "UnsavedStartWayOnFileInTheWay",
                    warning.in_the_way, std::nullopt};
        case InTheWay::LinkToNothing:
            return link("SaveReasonLinkToNothing", "UnsavedStartWayOnLinkToNothing");
        case InTheWay::LinkInALoop:
            return link("SaveReasonLinkInALoop", "UnsavedStartWayOnLinkInALoop");
        case InTheWay::LinkTooLong:
            return link("SaveReasonLinkTooLong", "UnsavedStartWayOnLinkTooLong");
        case InTheWay::LinkUnsearchable: {
            // The folder that refuses is named in why, its end kept.
            StartNoticeLabels unsearchable = link("SaveReasonLinkUnsearchable", "UnsavedStartWayOnLinkUnsearchable");
            unsearchable.why_argument = warning.unsearchable;
            unsearchable.why_kept = KeptEnd::Tail;
            return unsearchable;
        }
        case InTheWay::Nothing:
            break;
        }
    }
    if (database && fault == SaveFault::ReadOnly) {
        labels.why = "SaveReasonDatabaseReadOnly";
    } else if (!database && warning.not_made && fault != SaveFault::PathTooLong) {
        labels.why = "SaveReasonSystem";
        labels.why_argument = warning.reason;
        if (!warning.refusing_folder.empty()) {
            labels.place = "UnsavedStartFolderRefused";
            labels.path = warning.refusing_folder;
        }
    }

    switch (fault) {
    case SaveFault::DiskFull:
        labels.way_on = "UnsavedStartWayOnDiskFull";
        break;
    case SaveFault::PathTooLong:
        labels.way_on = "UnsavedStartWayOnPathTooLong";
        break;
    case SaveFault::ReadOnly:
        labels.way_on = database           ? "UnsavedStartWayOnDatabase"
                        : warning.not_made ? "UnsavedStartWayOnNotMade"
                                           : "UnsavedStartWayOnReadOnly";
        break;
    case SaveFault::NotThere:
        labels.way_on = "UnsavedStartWayOnNotThere";
        break;
    case SaveFault::Unsearchable:
        labels.way_on = "UnsavedStartWayOnUnsearchable";
        break;
    case SaveFault::Locked:
    case SaveFault::Replaced:
    case SaveFault::Other:
        // Only the profile file: the settings are kept.
        if (database)
            labels.way_on = "UnsavedStartWayOnDatabase";
        break;
    }
    return labels;
}

const char* SaveNoticeWayOnLabel(SaveFault fault)
{
    switch (fault) {
    case SaveFault::ReadOnly:
        return "SaveNoticeWayOnReadOnly";
    case SaveFault::DiskFull:
        return "SaveNoticeWayOnDiskFull";
    case SaveFault::Locked:
        return "SaveNoticeWayOnLocked";
    case SaveFault::PathTooLong:
        return "SaveNoticeWayOnPathTooLong";
    case SaveFault::NotThere:
        return "SaveNoticeWayOnNotThere";
    case SaveFault::Replaced:
        return "SaveNoticeWayOnReplaced";
    case SaveFault::Unsearchable:
        return "SaveNoticeWayOnUnsearchable";
    case SaveFault::Other:
        break;
    }
    return "SaveNoticeWayOn";
}

void CSaveNoticeDialog::Activate(const std::vector<SaveFailure>& progress, const std::vector<SaveFailure>& settings)
{
    CBaseDialog::OnShow();
    const char* what = progress.empty() ? "SaveNoticeSettings" : settings.empty() ? "SaveNoticeProgress"
                                                                                  : "SaveNoticeBoth";
    SetLabelCaption(*this, "ID_NOTICE_WHAT", what);
    // The first failure names the cause; those after it mostly follow from it.
    const SaveFailure& first = progress.empty() ? settings.front() : progress.front();
    SetLabelCaption(*this, "ID_NOTICE_WHY", SaveFaultLabel(first.fault));
    SetLabelCaption(*this, "ID_NOTICE_WAY", SaveNoticeWayOnLabel(first.fault));
    // The folder that may not be searched is the one to be mended.
    ShowPath(first.fault == SaveFault::Unsearchable && !first.unsearchable.empty() ? first.unsearchable : first.file);
}

void CSaveNoticeDialog::ActivateAtStart(const std::optional<SaveFailure>& progress,
                                        const std::optional<SaveFailure>& settings)
{
    CBaseDialog::OnShow();
    const SaveFailure& warning = progress ? *progress : *settings;
    const bool folder = progress && settings && settings->unreadable == 0;
    const StartNoticeLabels labels = StartNoticeLabelsOf(warning, progress && !folder);
    SetLabelCaption(*this, "ID_NOTICE_TITLE", labels.title);
    SetLabelCaption(*this, "ID_NOTICE_PLACE", labels.place);
    SetLabelCaption(*this, "ID_NOTICE_WHY", labels.why);
    // The system's words, printed into the label once: the notice is closed
    // before the language can change.
    if (auto* why = HasControl("ID_NOTICE_WHY") ? GetControlAs<CMenuLabel>("ID_NOTICE_WHY") : nullptr;
        why != nullptr && labels.why_argument)
        why->PrintName(*labels.why_argument, labels.why_kept);
    SetLabelCaption(*this, "ID_NOTICE_WAY", labels.way_on);
    ShowPath(labels.path, labels.target);
}

void CSaveNoticeDialog::ShowPath(const std::string& path, const std::optional<std::string>& target)
{
    _path = path;
    _target = target;
    _path_lines.clear();
    _path_printed = false;
    if (auto* label = HasControl("ID_NOTICE_PATH") ? GetControlAs<CMenuLabel>("ID_NOTICE_PATH") : nullptr)
        label->SetOwnerDraw(true);
}

void CSaveNoticeDialog::OnClick(CBaseControl* control)
{
    if (control->GetId() == "ID_OK")
        SetResult(1);
}

void CSaveNoticeDialog::OnKeyDown(int virtual_key)
{
    CBaseDialog::OnKeyDown(virtual_key);
    if (virtual_key == VK_ESCAPE || virtual_key == VK_RETURN)
        SetResult(1);
}

void CSaveNoticeDialog::OnDrawText(CBaseControl* control, int /*index*/, int /*x*/, int /*y*/,
                                   const std::string& alias)
{
    if (control->GetId() != "ID_NOTICE_PATH")
        return;
    // A change of language marks the text dirty: the new font measures anew.
    if (!_path_printed || _path_text.TestAndClearDirty())
        PrintPath(*control, alias);
    _path_text.Render();
}

void CSaveNoticeDialog::PrintPath(const CBaseControl& label, const std::string& alias)
{
    _path_printed = true;
    CLanguageKeeper* labels = GetLanguageKeeper();
    if (!labels->HasLabel(alias))
        return;
    const CLanguageKeeper::TextDescEx look = labels->GetLabel(alias);
    // The label's size and the look's height come from the description files.
    const int lines = look.height > 0.0f
                          ? std::clamp(platform::TruncateToInt(label.GetHeight() / look.height), 1, kMaxPathLines)
                          : 1;
    const int width = platform::TruncateToInt(label.GetWidth());
    const TextMeasure measure = [&](const std::string& line) { return labels->MeasureText(alias, line); };
    _path_lines = _target ? FitLinkInLines(_path, *_target, width, lines, look.text, measure)
                          : FitTextInLines(_path, width, lines, look.text, measure);
    labels->PrintLinesTo(_path_text, label.GetX(), label.GetY(), alias, _path_lines);
}
