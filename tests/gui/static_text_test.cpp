// Static texts: their place in the engine's registry, the dirty flag that
// only a language change (or being new) sets, copies, and moving.
#include "gui/static_text.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/static_text_registry.h"
#include "gui/language_keeper.h"
#include "gui_rig.h"

class StaticText : public gui_rig::GuiTest {};

TEST_F(StaticText, OnlyBeingNewAndALanguageChangeMakeATextDirty)
{
    CLanguageKeeper keeper;
    keeper.SelectLanguage(0);
    CStaticText first;
    auto second = std::make_unique<CStaticText>();
    EXPECT_TRUE(first.TestAndClearDirty());
    EXPECT_FALSE(first.TestAndClearDirty());

    keeper.PrintLabelTo(*second, 10, 20, "two_numbers", 1, 2);
    EXPECT_FALSE(second->TestAndClearDirty());
    EXPECT_EQ(second->GetRectCount(), 2);

    // Printing again, drawing and selecting a language change nothing; only
    // the engine's invalidation does.
    keeper.PrintLabelTo(first, 0, 0, "tinted");
    first.Render();
    keeper.SelectLanguage(1);
    EXPECT_FALSE(first.TestAndClearDirty());
    EXPECT_FALSE(second->TestAndClearDirty());
    InvalidateStaticTexts();
    EXPECT_TRUE(first.TestAndClearDirty());
    EXPECT_TRUE(second->TestAndClearDirty());
    // The quads keep drawing the old glyphs, with a texture of their own.
    keeper.SelectLanguage(0);
    EXPECT_EQ(second->GetRectCount(), 2);
    EXPECT_TRUE(second->HasTexture());

    // A destroyed text leaves the registry; the others are still reached.
    const CStaticText* gone = second.get();
    second.reset();
    EXPECT_FALSE(IsStaticTextRegistered(reinterpret_cast<const IStaticTextEntry*>(gone)));
    InvalidateStaticTexts();
    EXPECT_TRUE(first.TestAndClearDirty());
}

TEST_F(StaticText, CopiesAreRegisteredTextsOfTheirOwn)
{
    const size_t before = GetStaticTextRegistry().size();
    CLanguageKeeper keeper;
    keeper.SelectLanguage(0);
    auto original = std::make_unique<CStaticText>();
    keeper.PrintLabelTo(*original, 0, 0, "tinted");
    original->TestAndClearDirty();
    {
        CStaticText copy(*original);
        CStaticText assigned;
        assigned.TestAndClearDirty();
        assigned = *original;
        EXPECT_EQ(GetStaticTextRegistry().size(), before + 3);
        EXPECT_EQ(copy.GetRectCount(), 2);
        EXPECT_TRUE(copy.TestAndClearDirty());
        EXPECT_TRUE(assigned.TestAndClearDirty());
        original.reset();
        // The copies outlive the original and are still reached.
        InvalidateStaticTexts();
        EXPECT_TRUE(copy.TestAndClearDirty());
        copy.Render();
    }
    EXPECT_EQ(GetStaticTextRegistry().size(), before);
}

TEST_F(StaticText, MoveToShiftsEveryQuadByTheFirstOnesOffset)
{
    CLanguageKeeper keeper;
    keeper.SelectLanguage(0);
    CStaticText text;
    EXPECT_EQ(text.MoveTo(200, 100), 0);
    keeper.PrintLabelTo(text, 150, 90, "two_numbers", 1, 2);
    EXPECT_EQ(text.MoveTo(200, 100), 2);
    const auto quads = gui_rig::Quads(&text);
    EXPECT_FLOAT_EQ(quads[0].left, 200);
    EXPECT_FLOAT_EQ(quads[0].top, 100);
    EXPECT_FLOAT_EQ(quads[1].left, 200);
    EXPECT_FLOAT_EQ(quads[1].top, 100 + 20.2f);

    text.SetAlpha(0x40);
    EXPECT_EQ(text.GetRect(1)->GetAlpha(0), 0x40u);
    EXPECT_THROW(text.Assign(nullptr), std::exception);
    EXPECT_EQ(text.GetRectCount(), 2);
}
