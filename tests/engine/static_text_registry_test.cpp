// The static-text registry: each live text once, in order, and invalidation
// reaching exactly the registered ones.
#include "engine/static_text_registry.h"

#include <gtest/gtest.h>

namespace {

// Counts MarkDirty calls, so the test can see which entries an invalidation pass reached and how
// many times.
class MarkCountingText final : public IStaticTextEntry {
public:
    void MarkDirty() override { ++marks; }
    int marks = 0;
};

} // namespace

TEST(StaticTextRegistry, HoldsEachLiveTextOnceInOrder)
{
    // The duplicate &a and the null pointer are expected to be ignored. That leaves three entries
    // in first-registration order.
    MarkCountingText a, b, c;
    RegisterStaticText(&a);
    RegisterStaticText(&b);
    RegisterStaticText(&a);
    RegisterStaticText(nullptr);
    RegisterStaticText(&c);
    EXPECT_EQ(GetStaticTextRegistry(), (std::vector<IStaticTextEntry*>{&a, &b, &c}));

    // Removing b a second time, or removing nullptr, is expected to do nothing.
    UnregisterStaticText(&b);
    UnregisterStaticText(&b);
    UnregisterStaticText(nullptr);
    EXPECT_EQ(GetStaticTextRegistry(), (std::vector<IStaticTextEntry*>{&a, &c}));
    EXPECT_FALSE(IsStaticTextRegistered(&b));
    EXPECT_TRUE(IsStaticTextRegistered(&c));

    // Two passes mark a and c twice each. b was removed first, so it stays at zero.
    InvalidateStaticTexts();
    InvalidateStaticTexts();
    EXPECT_EQ(a.marks, 2);
    EXPECT_EQ(b.marks, 0);
    EXPECT_EQ(c.marks, 2);
    EXPECT_EQ(GetStaticTextRegistry().size(), 2u) << "invalidation leaves the registry as it was";

    // The registry outlives this test and holds pointers to these locals, so they are removed
    // before they go out of scope.
    UnregisterStaticText(&a);
    UnregisterStaticText(&c);
    EXPECT_TRUE(GetStaticTextRegistry().empty());
}
