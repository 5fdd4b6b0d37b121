// The publish panel.
#include "app/publish_dialog.h"

#include "app/label_print.h"
#include "app/outside_programs.h"
#include "app/startup_globals.h"
#include "engine/log_file.h"

// By default the publisher runs the program named in g_PublisherProgram, which is read from
// Config.xml at start.
CPublishDialog::CPublishDialog()
    : _publisher([](const std::string& name, int score) { RunScorePublisher(g_PublisherProgram, name, score); })
{
}

void CPublishDialog::Activate(const std::string& player_name, int score)
{
    // Name and score are kept for Publish.
    CBaseDialog::OnShow();
    _player_name = player_name;
    _score = score;
    PrintIntoLabel(*this, "ID_SCORE", score);
}

void CPublishDialog::OnClick(CBaseControl* control)
{
    if (control->GetId() == "ID_PUBLISH")
        Publish();
    // Every click closes the panel, the publish button included.
    SetResult(1);
}

void CPublishDialog::Publish()
{
    GetLog().Print(LOG_INFO, "Publishing score...");
    // With the publisher set to empty, only the log line is written.
    if (_publisher)
        _publisher(_player_name, _score);
}
