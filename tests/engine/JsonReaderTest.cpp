// The JSON reader behind every content file and script word: linear, depth-limited, and
// refusing a key given twice in one object, with the place named as a JSON pointer.
#include "engine/JsonReader.h"

#include "engine/ContentLoader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using engine::JsonError;
using engine::JsonReader;
using engine::Value;

struct Twice {
    const char* name;
    const char* json;
    const char* pointer;
};

class JsonReaderTwiceTest : public ::testing::TestWithParam<Twice> {};

TEST_P(JsonReaderTwiceTest, AKeyGivenTwiceIsRefusedAtItsPointer) {
    Value out;
    JsonError error;
    EXPECT_FALSE(JsonReader::Read(GetParam().json, out, error));
    EXPECT_EQ(error.pointer, GetParam().pointer);
    EXPECT_NE(error.reason.find("given twice"), std::string::npos) << error.reason;
    EXPECT_FALSE(error.byte.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Places, JsonReaderTwiceTest,
    ::testing::Values(
        Twice{"AtTheTop", R"({"a": 1, "b": 2, "a": 3})", "/a"},
        Twice{"ABlockNamedTwice",
              R"({"blocks": {"Opening": [], "IceCream": [{"say": "x"}], "Opening": [1]}})",
              "/blocks/Opening"},
        Twice{"InsideAnArray", R"({"objects": [{"name": "A"}, {"name": "B", "name": "C"}]})",
              "/objects/1/name"},
        Twice{"EscapedInThePointer", R"({"x": {"a/b~c": 1, "a/b~c": 2}})", "/x/a~1b~0c"},
        Twice{"TheEmptyKey", R"({"": 1, "": 2})", "/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReaderTest, ReadsEveryKindWithMembersSortedByKey) {
    Value out;
    JsonError error;
    ASSERT_TRUE(JsonReader::Read(
        R"({"z": [1, -2, 18446744073709551615, 0.5, "t", true, null], "a": {}})", out, error))
        << error.reason;
    ASSERT_EQ(out.GetMembers().size(), 2u);
    EXPECT_EQ(out.GetMembers()[0].first, "a");
    const auto& items = out.GetMembers()[1].second.Items();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[1].AsInt(), -2);
    EXPECT_TRUE(items[2].GetKind() == Value::Kind::Double) << "beyond int64: a double";
    EXPECT_EQ(items[4].AsString(), "t");
    EXPECT_TRUE(items[6].IsNull());
}

TEST(JsonReaderTest, NestingIsLimitedWithoutExhaustingTheStack) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Value out;
    JsonError error;
    EXPECT_TRUE(JsonReader::Read(nested(JsonReader::maxNesting), out, error));
    EXPECT_FALSE(JsonReader::Read(nested(JsonReader::maxNesting + 1), out, error));
    EXPECT_NE(error.reason.find("nested more than 128"), std::string::npos);
    EXPECT_FALSE(JsonReader::Read(nested(200000), out, error));
}

TEST(JsonReaderTest, ASyntaxErrorCarriesItsPosition) {
    Value out;
    JsonError error;
    EXPECT_FALSE(JsonReader::Read("{\"a\": [1,\n 2,]}", out, error));
    ASSERT_TRUE(error.byte.has_value());
    EXPECT_EQ(*error.byte, 14u);
    EXPECT_EQ(error.pointer, "/a");
    EXPECT_NE(error.reason.find("syntax error"), std::string::npos);
}

TEST(JsonReaderTest, AContentFileWithAKeyTwiceNamesFileAndPointer) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("kisah-json-twice-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"objects": [{"name": "A", "rect": {}, "name": "B"}]})";
    Value out;
    std::string error;
    EXPECT_FALSE(engine::ContentLoader::ParseJsonFile(file, "scenes/x.json", out, error));
    std::filesystem::remove(file);
    EXPECT_EQ(error, "scenes/x.json: /objects/0/name: the key \"name\" is given twice in this "
                     "object");
}

} // namespace
