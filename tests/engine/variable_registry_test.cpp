// Named variables: insertion fixes the type, Set and Find only know inserted
// names, and a load refreshes each variable from its own attribute.
#include "engine/variable_registry.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/xml_file.h"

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

namespace {

// A document whose root element carries the given attributes.
class NodeDocument {
public:
    explicit NodeDocument(std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        _file.CreateRoot("Values");
        _node = _file.SelectNode("/Values");
        for (const auto& [name, value] : attributes) {
            _node.SetAttribute(name, value);
        }
    }
    const CXMLNode& Node() const { return _node; }

private:
    CXMLFile _file;
    CXMLNode _node;
};

} // namespace

TEST(VariableRegistry, LoadRefreshesPresentAttributesAndKeepsTheRest)
{
    CVariableRegistry registry;
    registry.Insert("speed", 1.5f);
    registry.Insert("count", 3);
    registry.Insert("mask", 0);
    registry.Insert("title", "none");
    registry.Insert("shown", true);
    registry.Insert("hidden", false);
    registry.Insert("odd", 2.5); // a double: not one of the four types

    const NodeDocument document{{"count", "7"},      {"mask", "0xFF00"}, {"title", "Episode 1"},
                                {"shown", "true"},   {"hidden", "-1"},   {"odd", "9"},
                                {"Speed", "4"}};
    ASSERT_TRUE(document.Node().IsValid());
    registry.Load(document.Node());

    EXPECT_EQ(ValueOf<float>(registry, "speed"), 1.5f); // "Speed" is another name
    EXPECT_EQ(ValueOf<int>(registry, "count"), 7);
    EXPECT_EQ(ValueOf<int>(registry, "mask"), 0xFF00);
    EXPECT_EQ(ValueOf<std::string>(registry, "title"), "Episode 1");
    EXPECT_EQ(ValueOf<bool>(registry, "shown"), false); // only numbers count
    EXPECT_EQ(ValueOf<bool>(registry, "hidden"), true);
    EXPECT_EQ(ValueOf<double>(registry, "odd"), 2.5);

    const NodeDocument floats{{"speed", "2.25"}, {"count", "abc"}};
    registry.Load(floats.Node());
    EXPECT_EQ(ValueOf<float>(registry, "speed"), 2.25f);
    EXPECT_EQ(ValueOf<int>(registry, "count"), 0); // no number reads 0
}

TEST(VariableRegistry, InvalidNodeChangesNothing)
{
    CVariableRegistry registry;
    registry.Insert("count", 3);
    registry.Load(CXMLNode());
    EXPECT_EQ(ValueOf<int>(registry, "count"), 3);
}
