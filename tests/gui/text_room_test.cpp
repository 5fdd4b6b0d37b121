// Every text that the shipped dialogs show fits the room its control gives
// it, in every language: a button's caption inside the button's frame, a
// check box's caption inside the check box, an edit field's text inside the
// field, and every other label (dialog labels, track bar captions) inside the
// panel it stands on, or on the screen when it stands on none. Labels on one
// row of a panel must not run into each other either. Texts are measured as
// the bitmap font lays them out, line by line, with their printf conversions
// filled by wide sample values, so a text or a layout changed later that no
// longer fits fails here and not in front of a player.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "gui/bitmap_font.h"
#include "gui/language_keeper.h"
#include "gui_rig.h"

namespace {

constexpr float kScreenWidth = 800.0f;
// The letters of the longest name the pilots' name entry takes.
constexpr size_t kNameLetters = 16;
// What the check box leaves between its box and its caption.
constexpr float kCheckBoxCaptionGap = 5.0f;

struct Span {
    float left = 0.0f;
    float right = 0.0f;
};

struct Room {
    Span span;
    std::string what; // says where the room comes from, for the failure
};

// The widths of the left and right borders of a frame kind of the control
// kinds file: the glass between them is the room for text.
Span Borders(const pugi::xml_node& kind)
{
    return {kind.child("Borders").child("Left").attribute("width").as_float(),
            kind.child("Borders").child("Right").attribute("width").as_float()};
}

// A control's rectangle as its description gives it.
struct ControlBox {
    float left, top, width, height;
};

ControlBox BoxOf(const pugi::xml_node& control)
{
    return {control.attribute("left").as_float(), control.attribute("top").as_float(),
            control.attribute("width").as_float(), control.attribute("height").as_float()};
}

// The first n letters of a UTF-8 text.
std::string FirstLetters(const std::string& text, size_t n)
{
    size_t end = 0;
    for (size_t letters = 0; end < text.size() && letters < n; ++letters) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

class TextRoom : public testing::Test {
protected:
    TextRoom() : _cwd(test_support::ShippedData("")) { gui_rig::Device(); }

    // The label's text with its conversions filled by values at least as wide
    // as any the game passes: six-digit scores, percentages up to 100,
    // two-digit minutes and seconds, two-digit counts for the labels that
    // count places, missions, levels, ships and power steps, and a name as
    // long as the name entry takes.
    std::string Sampled(const std::string& alias, const std::string& text) const
    {
        static const std::regex conversion("%[-+ #0]*([0-9]+)?(\\.[0-9]+)?(hh|h|ll|l)?([a-zA-Z%])");
        static const std::set<std::string> counts = {"PlayerNumber", "ResumeMission", "ResumeLevel", "FinalLives",
                                                     "FinalPowerUp"};
        std::string out;
        auto last = text.cbegin();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it) {
            out.append(last, text.cbegin() + it->position());
            last = text.cbegin() + it->position() + it->length();
            const char letter = (*it)[4].str()[0];
            const bool percent = text.compare(size_t(last - text.cbegin()), 2, "%%") == 0;
            if (letter == '%')
                out += "%";
            else if (letter == 's')
                out += FirstLetters(_long_name, _name_letters);
            else if (percent || letter == 'f')
                out += "100";
            else if (((*it)[1].matched && (*it)[1].str() == "2") || counts.count(alias))
                out += "88";
            else
                out += "888888";
        }
        out.append(last, text.cend());
        return out;
    }

    // Where the label's widest line lies when printed at x, as the font lays
    // it out with the label's font, height, spacing, alignment and shadow.
    Span TextSpan(const std::string& alias, float x, std::string* widest)
    {
        const CLanguageKeeper::TextDescEx label = _keeper->GetLabel(alias);
        CBitmapFont* font = _keeper->GetBitmapFont();
        font->SetActiveFont(label.font_id);
        font->SetStyle(CBaseBitmapFont::ALIGN_LEFT, label.height, float(label.spacing));
        std::stringstream lines(Sampled(alias, label.text));
        float width = 0.0f;
        for (std::string line; std::getline(lines, line, '|');) {
            const float w = float(font->GetStringWidth(line.c_str()));
            if (w > width) {
                width = w;
                *widest = line;
            }
        }
        Span span{x, x + width};
        if (label.align == CBaseBitmapFont::ALIGN_RIGHT)
            span = {x - width, x};
        else if (label.align == CBaseBitmapFont::ALIGN_CENTER)
            span = {x - width / 2.0f, x + width / 2.0f};
        if (label.shadow)
            span.right += std::max(0.0f, label.shadow_offset.x);
        return span;
    }

    void ExpectFits(const std::string& dialog, const std::string& id, const std::string& alias, float x,
                    const Room& room)
    {
        std::string widest;
        const Span text = TextSpan(alias, x, &widest);
        EXPECT_TRUE(text.left >= room.span.left && text.right <= room.span.right)
            << _language << ": " << dialog << "/" << id << " shows '" << widest << "' (" << alias << ") from "
            << text.left << " to " << text.right << ", outside " << room.what << " from " << room.span.left
            << " to " << room.span.right;
    }

    // The panel of the dialog that holds the point, else the screen.
    Room RoomAt(const std::vector<ControlBox>& panels, float x, float y) const
    {
        for (const ControlBox& p : panels) {
            if (x >= p.left && x <= p.left + p.width && y >= p.top && y <= p.top + p.height)
                return {{p.left + _panel_borders.left, p.left + p.width - _panel_borders.right}, "its panel's glass"};
        }
        return {{0.0f, kScreenWidth}, "the screen"};
    }

    struct Placed {
        std::string id, alias;
        float left, top;
        Span span;
    };

    // Checks the controls of one dialog or page; the labels are gathered so
    // that the caller can check each row.
    void CheckControls(const std::string& dialog, const pugi::xml_node& parent, const std::vector<ControlBox>& panels,
                       std::vector<Placed>& labels, std::vector<std::vector<Placed>>& pages_labels)
    {
        for (const pugi::xml_node& control : parent.children("Control")) {
            const std::string type = control.attribute("type").value();
            const std::string id = control.attribute("id").value();
            const ControlBox box = BoxOf(control);
            const pugi::xml_node caption = control.child("Caption");
            if (type == "BUTTON" && caption) {
                const int kind = control.attribute("kind").as_int(0);
                ASSERT_TRUE(kind >= 0 && kind < int(_button_borders.size())) << dialog << "/" << id;
                const Span borders = _button_borders[size_t(kind)];
                const float x = box.left + caption.attribute("dis_x").as_float(float(int(box.width / 2)));
                ExpectFits(dialog, id, caption.attribute("label").value(), x,
                           {{box.left + borders.left, box.left + box.width - borders.right}, "the button's frame"});
            } else if (type == "CHECK_BOX") {
                ExpectFits(dialog, id, control.attribute("caption").value(),
                           box.left + _check_box_width + kCheckBoxCaptionGap,
                           {{box.left, box.left + box.width}, "the check box"});
            } else if (type == "EDIT") {
                // The field holds as many letters as it takes.
                _name_letters = control.attribute("max_text_length").as_uint(kNameLetters);
                ExpectFits(dialog, id, control.attribute("text").value(), box.left,
                           {{box.left, box.left + box.width}, "the edit field"});
                _name_letters = kNameLetters;
            } else if (type == "LABEL") {
                const std::string alias = control.attribute("caption").value();
                ExpectFits(dialog, id, alias, box.left, RoomAt(panels, box.left, box.top));
                std::string widest;
                labels.push_back({id, alias, box.left, box.top, TextSpan(alias, box.left, &widest)});
            } else if (type == "TRACKBAR") {
                const pugi::xml_node captions = control.child("Captions");
                const float x = box.left + captions.attribute("dis_x").as_float();
                const float y = box.top + captions.attribute("dis_y").as_float();
                for (const pugi::xml_node& c : captions.children("Caption"))
                    ExpectFits(dialog, id, c.attribute("text").value(), x, RoomAt(panels, x, y));
            } else if (type == "PAGECONTROL") {
                int p = 0;
                for (const pugi::xml_node& page : control.children("Page")) {
                    std::vector<Placed> on_page;
                    std::vector<std::vector<Placed>> nested;
                    CheckControls(dialog + " page " + std::to_string(p++), page, panels, on_page, nested);
                    pages_labels.push_back(std::move(on_page));
                }
            }
        }
    }

    // Labels that start on the same row must not cover each other. Two labels
    // at the very same point take turns (the loading screen's "loading" and
    // its prompt), so they are not compared.
    void ExpectRowsApart(const std::string& dialog, const std::vector<Placed>& labels)
    {
        for (size_t a = 0; a < labels.size(); ++a) {
            for (size_t b = a + 1; b < labels.size(); ++b) {
                const Placed& p = labels[a];
                const Placed& q = labels[b];
                if (std::abs(p.top - q.top) > 4.0f || (p.left == q.left && p.top == q.top))
                    continue;
                EXPECT_TRUE(p.span.right <= q.span.left || q.span.right <= p.span.left)
                    << _language << ": " << dialog << "/" << p.id << " (" << p.alias << ", " << p.span.left << " to "
                    << p.span.right << ") runs into " << q.id << " (" << q.alias << ", " << q.span.left << " to "
                    << q.span.right << ")";
            }
        }
    }

    void CheckLanguage(unsigned language, const std::string& long_name)
    {
        _keeper->SelectLanguage(language);
        _language = _keeper->GetLanguageName(language);
        _long_name = long_name;
        pugi::xml_document dialogs;
        ASSERT_TRUE(dialogs.load_file(test_support::ShippedData("Settings/Dialogs.xml").c_str()));
        int count = 0;
        for (const pugi::xml_node& dialog : dialogs.child("Dialogs").children()) {
            if (dialog.type() != pugi::node_element)
                continue;
            ++count;
            std::vector<ControlBox> panels;
            for (const pugi::xml_node& control : dialog.children("Control")) {
                if (std::string(control.attribute("type").value()) == "PANEL")
                    panels.push_back(BoxOf(control));
            }
            // A page's labels are shown with the dialog's own.
            std::vector<Placed> labels;
            std::vector<std::vector<Placed>> pages;
            CheckControls(dialog.name(), dialog, panels, labels, pages);
            ExpectRowsApart(dialog.name(), labels);
            for (size_t p = 0; p < pages.size(); ++p) {
                std::vector<Placed> shown = labels;
                shown.insert(shown.end(), pages[p].begin(), pages[p].end());
                ExpectRowsApart(std::string(dialog.name()) + " page " + std::to_string(p), shown);
            }
        }
        EXPECT_GT(count, 10);
    }

    void SetUp() override
    {
        pugi::xml_document kinds;
        ASSERT_TRUE(kinds.load_file(test_support::ShippedData("Settings/controls.xml").c_str()));
        const pugi::xml_node controls = kinds.child("Controls");
        _panel_borders = Borders(controls.child("Panels").child("Panel"));
        for (const pugi::xml_node& button : controls.child("Buttons").children("Button"))
            _button_borders.push_back(Borders(button));
        _check_box_width =
            controls.child("CheckBoxes").child("CheckBox").child("Box").child("graphics").attribute("width").as_float();
        ASSERT_GT(_panel_borders.left, 0.0f);
        ASSERT_FALSE(_button_borders.empty());
        ASSERT_GT(_check_box_width, 0.0f);
        _keeper = GetLanguageKeeper();
        _keeper->LoadLanguages();
        ASSERT_EQ(_keeper->GetLanguageCount(), 2u);
    }

    test_support::ScopedWorkingDir _cwd;
    CLanguageKeeper* _keeper = nullptr;
    Span _panel_borders;
    std::vector<Span> _button_borders;
    float _check_box_width = 0.0f;
    std::string _language;
    std::string _long_name;
    size_t _name_letters = kNameLetters;
};

// The names: as many letters as the name entry takes, of a common width.
TEST_F(TextRoom, EveryDialogTextFitsItsControlInEnglish)
{
    CheckLanguage(0, "Maximilian Crane");
}

TEST_F(TextRoom, EveryDialogTextFitsItsControlInRussian)
{
    CheckLanguage(1, "Максим Воронцов");
}

} // namespace
