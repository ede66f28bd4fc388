// The JSON reader behind every content file and script word: linear, depth-limited, and
// refusing a key given twice in one object, with the place named as a JSON pointer.
#include "engine/JsonReader.h"

#include "engine/ContentLoader.h"
#include "support/SameValue.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using engine::JsonError;
using engine::JsonReader;
using engine::Value;
using testing_support::SameValue;

// Feeds JSON texts to the reader and checks the value or the error that comes back. Two tables
// drive parameterised tests: Twice rows hold texts with a repeated key and the pointer it must be
// refused at, while Edge rows are read by both Read and ReadWithLibrary and the two results
// compared. The plain tests after them cover member order, the nesting limit, the byte position of
// a syntax error and the message a content file produces. The name in a row becomes part of the
// test's name, so it must be unique within its table and use letters and digits only.
struct Twice {
    const char* name;
    const char* json;
    const char* pointer;
};

class JsonReaderTwiceTest : public ::testing::TestWithParam<Twice> {};

TEST_P(JsonReaderTwiceTest, AKeyGivenTwiceIsRefusedAtItsPointer) {
    Value out;
    JsonError error;
    // The refusal must come with the pointer and the reason filled in. The byte stays unset here:
    // a repeated key is placed by its pointer alone, unlike a syntax error, which also carries a
    // position.
    EXPECT_FALSE(JsonReader::Read(GetParam().json, out, error));
    EXPECT_EQ(error.pointer, GetParam().pointer);
    EXPECT_NE(error.reason.find("given twice"), std::string::npos) << error.reason;
    EXPECT_FALSE(error.byte.has_value());
}

// A pointer joins keys and zero-based array indexes with slashes, so the second entry of objects
// gives /objects/1/name. Within a key, ~ is written ~0 and / is written ~1, which turns a/b~c into
// a~1b~0c. The empty key adds a slash with nothing after it.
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

// The quick pass and the library's event parser must accept the same texts, read them to the
// same values and, through the fallback, refuse them with the same message and place. Each row
// sits at an edge where a hand-written reader tends to part from the library.
struct Edge {
    const char* name;
    // Owns its text, because two rows build theirs at run time from 20000 repeated characters.
    std::string json;
    bool valid;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages, not the raw bytes of the struct.
void PrintTo(const Edge& edge, std::ostream* out) {
    *out << edge.name;
}

class JsonReaderAgreesTest : public ::testing::TestWithParam<Edge> {};

TEST_P(JsonReaderAgreesTest, WithTheLibrary) {
    Value quick;
    Value library;
    JsonError quickError;
    JsonError libraryError;
    const bool read = JsonReader::Read(GetParam().json, quick, quickError);
    // Agreement comes first and ends the test when it fails, since there is then no common result
    // to compare. The check against the row's own verdict follows, because both readers could
    // agree on a wrong answer.
    ASSERT_EQ(JsonReader::ReadWithLibrary(GetParam().json, library, libraryError), read);
    EXPECT_EQ(read, GetParam().valid) << quickError.reason;
    if (read) {
        EXPECT_TRUE(SameValue(quick, library));
    } else {
        EXPECT_EQ(quickError.reason, libraryError.reason);
        EXPECT_EQ(quickError.pointer, libraryError.pointer);
        EXPECT_EQ(quickError.byte, libraryError.byte);
    }
}

// The integers sit on both sides of the int64 limits: 9223372036854775807 is the largest that fits
// and the next one up does not. 1e-400 is accepted as zero, while 1e400 is refused.
// KeyTwiceAmongMany repeats its first key as its eighteenth, so comparing neighbours in input
// order would miss it. EscapedKeyTwice spells x as an escape, so keys must be compared after
// decoding. The last two rows show that the length limit holds for text values and not for keys.
INSTANTIATE_TEST_SUITE_P(
    Edges, JsonReaderAgreesTest,
    ::testing::Values(
        Edge{"ByteOrderMark", "\xEF\xBB\xBF{\"a\": 1}", true},
        Edge{"BrokenByteOrderMark", "\xEF\xBB{}", false},
        Edge{"Escapes", R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "a\u0000b"])", true},
        Edge{"LoneHighSurrogate", R"(["\ud83d x"])", false},
        Edge{"LoneLowSurrogate", R"(["\ude00"])", false},
        Edge{"HighSurrogateThenNoLow", R"(["\ud83d\u0041"])", false},
        Edge{"UnknownEscape", R"(["\x41"])", false},
        Edge{"ShortUnicodeEscape", R"(["\u12"])", false},
        Edge{"Utf8OfEveryLength", "[\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"]",
             true},
        Edge{"OverlongUtf8", "[\"\xC0\xAF\"]", false},
        Edge{"OverlongThreeBytes", "[\"\xE0\x80\xAF\"]", false},
        Edge{"EncodedSurrogate", "[\"\xED\xA0\x80\"]", false},
        Edge{"BeyondTheLastCodePoint", "[\"\xF4\x90\x80\x80\"]", false},
        Edge{"CutUtf8", "[\"\xE2\x82\"]", false}, Edge{"ControlCharacter", "[\"a\tb\"]", false},
        Edge{"Numbers",
             "[0, -0, -0.0, 1.5e3, 2E-2, 9223372036854775807, -9223372036854775808, "
             "9223372036854775808, 18446744073709551616, -9223372036854775809, "
             "0.1000000000000000055511151231257827]",
             true},
        Edge{"NumberTooSmallReadsAsZero", "[1e-400, -1e-400]", true},
        Edge{"NumberTooLarge", "[1e400]", false}, Edge{"LeadingZero", "[01]", false},
        Edge{"BareDecimalPoint", "[1.]", false}, Edge{"NoIntegerPart", "[.5]", false},
        Edge{"EmptyExponent", "[1e+]", false}, Edge{"LonelyMinus", "[-]", false},
        Edge{"PlusSign", "[+1]", false}, Edge{"TrailingComma", "{\"a\": 1,}", false},
        Edge{"MissingColon", "{\"a\" 1}", false}, Edge{"NumberAsKey", "{1: 2}", false},
        Edge{"TextAfterTheValue", "{} x", false}, Edge{"TwoValues", "1 2", false},
        Edge{"Nothing", " \n\t\r ", false}, Edge{"BrokenLiteral", "[tru]", false},
        Edge{"Unclosed", "{\"a\": [1, 2", false},
        Edge{"SpacesEverywhere", " {\r\n \"b\" : [ ] , \"a\" :\t{ } } ", true},
        Edge{"KeysSortedAsBytes", R"({"b": 1, "B": 2, "\u00e9": 3, "a": 4, "": 5, "ab": 6})", true},
        Edge{"ManyKeysUnsorted",
             R"({"q":1,"w":2,"e":3,"r":4,"t":5,"y":6,"u":7,"i":8,"o":9,"p":10,"a":11,"s":12,)"
             R"("d":13,"f":14,"g":15,"h":16,"j":17,"k":18})",
             true},
        Edge{"KeyTwiceAmongMany",
             R"({"q":1,"w":2,"e":3,"r":4,"t":5,"y":6,"u":7,"i":8,"o":9,"p":10,"a":11,"s":12,)"
             R"("d":13,"f":14,"g":15,"h":16,"j":17,"q":18})",
             false},
        Edge{"EscapedKeyTwice", R"({"a": {"x": 1, "\u0078": 2}})", false},
        Edge{"TextTooLong", "{\"a\": [\"" + std::string(20000, 'a') + "\"]}", false},
        Edge{"LongKeyIsNoText", "{\"" + std::string(20000, 'k') + "\": 1}", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReaderTest, ReadsEveryKindWithMembersSortedByKey) {
    Value out;
    JsonError error;
    ASSERT_TRUE(JsonReader::Read(
        R"({"z": [1, -2, 18446744073709551615, 0.5, "t", true, null], "a": {}})", out, error))
        << error.reason;
    ASSERT_EQ(out.GetMembers().size(), 2u);
    EXPECT_EQ(out.GetMembers()[0].first, "a");
    // The text gives z before a, but members are sorted by key, so the array of z is found at
    // index 1.
    const auto& items = out.GetMembers()[1].second.Items();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[1].AsInt(), -2);
    EXPECT_TRUE(items[2].GetKind() == Value::Kind::Double) << "beyond int64: a double";
    EXPECT_EQ(items[4].AsString(), "t");
    EXPECT_TRUE(items[6].IsNull());
}

TEST(JsonReaderTest, NestingIsLimitedWithoutExhaustingTheStack) {
    // A depth of 3 gives [[[]]], so the text is valid JSON at every depth and only the nesting
    // limit can refuse it.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Value out;
    JsonError error;
    EXPECT_TRUE(JsonReader::Read(nested(JsonReader::maxNesting), out, error));
    EXPECT_FALSE(JsonReader::Read(nested(JsonReader::maxNesting + 1), out, error));
    EXPECT_NE(error.reason.find("nested more than 128"), std::string::npos);
    // Far past the limit the reader must still return an error; recursing once for each bracket
    // could overflow the stack before it got that far.
    EXPECT_FALSE(JsonReader::Read(nested(200000), out, error));
}

TEST(JsonReaderTest, ASyntaxErrorCarriesItsPosition) {
    Value out;
    JsonError error;
    EXPECT_FALSE(JsonReader::Read("{\"a\": [1,\n 2,]}", out, error));
    ASSERT_TRUE(error.byte.has_value());
    // Counted from one, the fourteenth byte is the closing bracket, met where the comma before it
    // called for another value; the line break counts as one byte. The pointer names the array
    // being read, without an index.
    EXPECT_EQ(*error.byte, 14u);
    EXPECT_EQ(error.pointer, "/a");
    EXPECT_NE(error.reason.find("syntax error"), std::string::npos);
}

TEST(JsonReaderTest, AContentFileWithAKeyTwiceNamesFileAndPointer) {
    // The process id keeps test processes running at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("kisah-json-twice-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the parser opens the file.
    std::ofstream(file) << R"({"objects": [{"name": "A", "rect": {}, "name": "B"}]})";
    Value out;
    std::string error;
    // The second argument is the name the message shows, so the temporary path does not appear in
    // the error.
    EXPECT_FALSE(engine::ContentLoader::ParseJsonFile(file, "scenes/x.json", out, error));
    std::filesystem::remove(file);
    EXPECT_EQ(error, "scenes/x.json: /objects/0/name: the key \"name\" is given twice in this "
                     "object");
}

} // namespace
