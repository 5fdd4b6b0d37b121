// The offer to publish a new best score through the publisher program named
// by the settings. Any click closes the panel (result 1); only ID_PUBLISH
// starts the program, with the arguments "p", the player's name and the score.
#pragma once

#include <functional>
#include <string>

#include "gui/base_dialog.h"

class CPublishDialog : public CBaseDialog {
public:
    // Starts the publisher for a name and a score; the program's own by default.
    using Publisher = std::function<void(const std::string& name, int score)>;

    CPublishDialog();
    void SetPublisher(Publisher publisher) { _publisher = std::move(publisher); }

    void Activate(const std::string& player_name, int score);
    void OnClick(CBaseControl* control) override;
    void Publish();

private:
    std::string _player_name;
    int _score = 0;
    Publisher _publisher;
};
