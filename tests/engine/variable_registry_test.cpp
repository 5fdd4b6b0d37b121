// Named variables: insertion fixes the type, Set and Find only know inserted names.
#include "engine/variable_registry.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

template <typename T>
T ValueOf(const CVariableRegistry& registry, const std::string& name)
{
    return std::any_cast<T>(registry.Find(name).second);
}

} // namespace

TEST(VariableRegistry, InsertedVariablesKeepTheirValueAndType)
{
    CVariableRegistry registry;
    EXPECT_TRUE(registry.Insert("count", 3));
    EXPECT_TRUE(registry.Insert("speed", 1.5f));
    EXPECT_TRUE(registry.Insert("visible", true));
    EXPECT_TRUE(registry.Insert("name", "hero"));
    EXPECT_FALSE(registry.Insert("count", 9)); // the first value stays

    EXPECT_EQ(ValueOf<int>(registry, "count"), 3);
    EXPECT_EQ(ValueOf<float>(registry, "speed"), 1.5f);
    EXPECT_EQ(ValueOf<bool>(registry, "visible"), true);
    EXPECT_EQ(ValueOf<std::string>(registry, "name"), "hero"); // a C string is kept as text
    EXPECT_EQ(registry.Find("count").first, "count");

    registry.Set("count", 7);
    EXPECT_EQ(ValueOf<int>(registry, "count"), 7);
    registry.Find("speed").second = 2.0f;
    EXPECT_EQ(ValueOf<float>(registry, "speed"), 2.0f);
}

TEST(VariableRegistry, UnknownNamesThrowAndChangeNothing)
{
    CVariableRegistry registry;
    registry.Insert("count", 3);
    try {
        registry.Set("Count", 4); // names compare byte by byte
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Variable Count not registered!");
    }
    EXPECT_THROW(registry.Find("missing"), std::runtime_error);
    const CVariableRegistry& constant = registry;
    EXPECT_THROW(constant.Find(""), std::runtime_error);
    EXPECT_EQ(ValueOf<int>(registry, "count"), 3);
    EXPECT_THROW(registry.Find("Count"), std::runtime_error); // Set did not add it
}
