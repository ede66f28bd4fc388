// Bad content stops the start with a message naming the file, the JSON pointer and the reason.
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Writes small scenes, templates and animation files into a temporary test world, loads them, and
// checks either the exact place and reason of a refusal or the state of the objects that result.
// The refusals are mostly rows of one table, run by a single parameterised test that calls Load
// and searches its error text. The tests of good content call Boot instead, look objects up by
// path and read their fields or layout. Those about bound calls compare the journal that Probe
// components share, so they clear it just before the action under test.
struct BadContent {
    std::string what;
    std::string scene;    // scenes/first.json
    std::string expected; // a part of the error
    // Both extra fields default to empty, so a row with three values tests the scene alone; a row
    // with five also writes a template or animation file.
    std::string extraFile = {};
    std::string extraText = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadContent. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const BadContent& c, std::ostream* out) {
    *out << c.what;
}

// Wraps the JSON of one object as a whole scene. That object is at index 0, which is why the
// expected pointers for scene errors in the table start with /objects/0.
std::string Objects(const std::string& inner) {
    return R"({"objects": [)" + inner + "]}";
}

class BadContentFiles : public ::testing::TestWithParam<BadContent> {};

} // namespace

// Runs once per row of the table below. A row passes only if the load fails and the error also
// contains the expected part, so content refused for some other reason still fails the test.
TEST_P(BadContentFiles, AreRefusedWithTheirOwnMessage) {
    const BadContent& c = GetParam();
    TestWorld world;
    world.Scene("first", c.scene);
    // The extra file must be written before Load, which reads the content. Rows about a broken
    // template or clip pair it with a harmless scene, so that the fault can come from that file
    // alone.
    if (!c.extraFile.empty()) {
        world.File(c.extraFile, c.extraText);
    }
    std::string error;
    EXPECT_FALSE(world.Load(error)) << c.what;
    // A substring is enough, so a row can leave out the file name or the tail of a message. The
    // full error is printed on failure because the expected part alone would not show what went
    // wrong.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << "\n  error: " << error;
}

// Each row holds a single fault, and its pointer counts from zero through the JSON: in
// "/objects/0/components/1/onClick/0/args/0" the Button is the second component, after the Probe,
// and the first argument of its first call is refused. Several rows sit just past a limit:
// 2147483648 is one more than a 32-bit int can hold, and 1e39 is beyond the largest float, about
// 3.4e38. A new row needs the extra file's name and text only if its fault lies outside the scene.
INSTANTIATE_TEST_SUITE_P(
    Content, BadContentFiles,
    ::testing::Values(
        BadContent{"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",]\n}",
                   "scenes/first.json: malformed JSON"},
        BadContent{"malformed JSON names the line", "{\"objects\": [\n  {\"name\": \"A\",]\n}",
                   "scenes/first.json: malformed JSON at line 2"},
        BadContent{"no objects array", R"({"things": []})",
                   "scenes/first.json: /: a scene file needs \"objects\""},
        BadContent{
            "unknown component type", Objects(R"({"name": "A", "components": [{"type": "Nope"}]})"),
            "scenes/first.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        BadContent{"unknown field",
                   Objects(R"({"name": "A", "components": [{"type": "Text", "colour": 1}]})"),
                   "/objects/0/components/0/colour: unknown field \"colour\" of Text"},
        BadContent{
            "wrong type",
            Objects(
                R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Text", "fontSize": "big"}]}]})"),
            "/objects/0/children/0/components/0/fontSize: expected an integer, found text \"big\""},
        BadContent{"enum out of range",
                   Objects(R"({"name": "A", "components": [{"type": "Text", "alignment": 42}]})"),
                   "/objects/0/components/0/alignment: 42 is out of range"},
        BadContent{
            "a reference to nothing",
            Objects(
                R"({"name": "A", "components": [{"type": "Button", "onClick": [{"target": "Missing", "call": "Probe.Ping"}]}]})"),
            "/objects/0/components/0/onClick/0/target: no object at \"Missing\""},
        BadContent{
            "a reference to an object without that component",
            Objects(
                R"({"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "call": "Probe.Ping"}]}]})"),
            "/objects/0/components/0/onClick/0/target: object \"A\" has no Probe"},
        BadContent{
            "a binding to a missing method",
            Objects(
                R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Pong"}]}]})"),
            "/objects/0/components/1/onClick/0/call: Probe has no bindable method \"Pong\""},
        BadContent{
            "a binding with the wrong number of arguments",
            Objects(
                R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Add", "args": [1]}]}]})"),
            "/objects/0/components/1/onClick/0/call: Probe.Add takes no 1 argument"},
        BadContent{
            "a binding with an argument of the wrong type",
            Objects(
                R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Add", "args": [1, true]}]}]})"),
            "/onClick/0/args/1: expected an integer, found boolean true"},
        BadContent{
            "a binding with an enum name that names no value",
            Objects(
                R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Align", "args": ["MiddelCenter"]}]}]})"),
            "scenes/first.json: /objects/0/components/1/onClick/0/args/0: \"MiddelCenter\" is "
            "not a value of this enum"},
        BadContent{
            "a binding with an enum number beyond its values",
            Objects(
                R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Align", "args": [9]}]}]})"),
            "/onClick/0/args/0: 9 is out of range for this enum"},
        BadContent{
            "a binding with an integer beyond its type's range",
            Objects(
                R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Add", "args": [2147483648, 1]}]}]})"),
            "scenes/first.json: /objects/0/components/1/onClick/0/args/0: integer 2147483648 is "
            "out of range"},
        BadContent{"an unknown template", Objects(R"({"template": "nowhere"})"),
                   "/objects/0: no template named \"nowhere\""},
        BadContent{"an unknown object key", Objects(R"({"name": "A", "parent": "B"})"),
                   "/objects/0/parent: unknown object key \"parent\""},
        BadContent{
            "a missing sprite",
            Objects(R"({"name": "A", "components": [{"type": "Image", "sprite": "ui/none"}]})"),
            "/objects/0/components/0/sprite: no sprite named \"ui/none\""},
        BadContent{"a bad colour",
                   Objects(R"({"name": "A", "components": [{"type": "Image", "color": "red"}]})"),
                   "/objects/0/components/0/color: expected a colour"},
        BadContent{"a name with a slash", Objects(R"({"name": "A/B"})"),
                   "/objects/0/name: expected a name without '/'"},
        BadContent{"a template that contains itself", Objects(R"({"template": "loop"})"),
                   "templates nest too deeply", "templates/loop.json",
                   R"({"name": "Loop", "children": [{"template": "loop"}]})"},
        BadContent{"a broken template names its own file", Objects(R"({"name": "A"})"),
                   "templates/broken.json: /components/0/fontSize: expected an integer",
                   "templates/broken.json",
                   R"({"name": "B", "components": [{"type": "Text", "fontSize": 1.5}]})"},
        BadContent{
            "an animator controller naming a missing clip", Objects(R"({"name": "A"})"),
            "animations/controllers/dialog.json: /states/1/clip: no animation clip named show",
            "animations/controllers/dialog.json",
            R"({"states": [{"name": "Idle"}, {"name": "show", "clip": "show"}]})"},
        BadContent{
            "an animator naming a missing controller",
            Objects(R"({"name": "A", "components": [{"type": "Animator", "controller": "nope"}]})"),
            "/objects/0/components/0/controller: no animator controller named \"nope\""},
        BadContent{"an integer beyond any range",
                   Objects(R"({"name": "A", "components": [{"type": "Text", "fontSize": 1e300}]})"),
                   "/objects/0/components/0/fontSize: integer 1e+300 is out of range"},
        BadContent{
            "values nested without end", std::string(20000, '[') + std::string(20000, ']'),
            "scenes/first.json: malformed JSON: values are nested more than 128 levels deep"},
        BadContent{
            "an endless animation speed", Objects(R"({"name": "A"})"),
            "animations/controllers/spin.json: /states/0/speed: expected a speed from -100 to 100",
            "animations/controllers/spin.json", R"({"states": [{"name": "Idle", "speed": 1e39}]})"},
        // The engine's own structures go through the field converters: no silent defaults.
        BadContent{
            "a track target that is not a text", Objects(R"({"name": "A"})"),
            "animations/clips/fade.json: /tracks/0/target: expected a text, found integer 3",
            "animations/clips/fade.json",
            R"({"length": 1, "tracks": [{"target": 3, "property": "alpha", "keys": [[0, 1]]}]})"},
        BadContent{
            "a misspelt track key", Objects(R"({"name": "A"})"),
            "animations/clips/fade.json: /tracks/0/targte: unknown track key \"targte\"",
            "animations/clips/fade.json",
            R"({"length": 1, "tracks": [{"targte": "Heart", "property": "alpha", "keys": [[0, 1]]}]})"},
        BadContent{"a key value of the wrong kind", Objects(R"({"name": "A"})"),
                   "animations/clips/fade.json: /tracks/0/keys/0/1: expected true or false, found "
                   "integer 1",
                   "animations/clips/fade.json",
                   R"({"length": 1, "tracks": [{"property": "active", "keys": [[0, 1]]}]})"},
        BadContent{
            "a transition flag value that is not true or false", Objects(R"({"name": "A"})"),
            "animations/controllers/door.json: /transitions/0/value: expected true or "
            "false, found text \"no\"",
            "animations/controllers/door.json",
            R"({"bools": ["open"], "states": [{"name": "Shut"}], "transitions": [{"to": "Shut", "bool": "open", "value": "no"}]})"},
        BadContent{"a layout alpha given as a text",
                   Objects(R"({"name": "A", "rect": {"alpha": "half"}})"),
                   "/objects/0/rect/alpha: expected a number, found text \"half\""},
        BadContent{"a number beyond a float's range",
                   Objects(R"({"name": "A", "rect": {"size": [1e39, 1]}})"),
                   "/objects/0/rect/size: number 1e+39 is out of range"},
        BadContent{"an active flag that is not true or false",
                   Objects(R"({"name": "A", "active": "yes"})"),
                   "/objects/0/active: expected true or false, found text \"yes\""}));

// Covers two ways for an entry of the build list to be wrong: a name without a file, and a name
// that climbs out with "..". Both must give the same "no scene file" message.
TEST(Content, TheBuildListMustNameExistingScenesInsideTheContentFolder) {
    for (const char* name : {"nowhere", "../first"}) {
        TestWorld world;
        // The first entry names a scene that exists, so the error has to point at /scenes/1, the
        // second entry, and not at the list as a whole.
        world.Scene("first", R"({"objects": []})");
        world.File("build.json", std::string(R"({"scenes": ["first", ")") + name + "\"]}");
        std::string error;
        EXPECT_FALSE(world.Load(error));
        EXPECT_NE(error.find("build.json: /scenes/1: no scene file"), std::string::npos) << error;
    }
}

// Under "stretch" a size is added to that of the parent, so a negative one insets the rectangle,
// and the position then shifts the result.
TEST(Content, AStretchedRectangleKeepsTheInsetGivenBesideIt) {
    TestWorld world;
    // "size" sorts before "stretch": the inset must survive the stretch whatever the order.
    world.Scene("first",
                R"({"objects": [{"name": "Plate", "rect": {"anchor": [0, 0], "pivot": [0, 0],
        "size": [300, 100]}, "children": [
        {"name": "Inset", "rect": {"stretch": true, "size": [-40, -20], "position": [5, 0]}},
        {"name": "Inset2", "rect": {"size": [-40, -20], "stretch": true}},
        {"name": "Whole", "rect": {"stretch": true}}]}]})");
    auto& engine = world.Boot();
    // Returns the four numbers as a vector, so that one comparison checks the whole rectangle and
    // a failure prints every value. The path must name an existing object, since the result of
    // FindObject is dereferenced unchecked.
    const auto rect = [&engine](const char* path) {
        const engine::Rect r = engine::Layout::WorldRect(*engine.FindObject(path));
        return std::vector<float>{r.x, r.y, r.width, r.height};
    };
    // The plate is 300 by 100 at the origin. The width is 300 - 40 = 260 and the height 100 - 20 =
    // 80; the inset is shared by both sides, giving x = 20 and y = 10, and the position adds 5 to
    // x.
    EXPECT_EQ(rect("Plate/Inset"), (std::vector<float>{25, 10, 260, 80}));
    // The same inset without a position, and with the two keys written the other way round: x
    // stays at 20.
    EXPECT_EQ(rect("Plate/Inset2"), (std::vector<float>{20, 10, 260, 80}));
    // With no size given the stretched child fills its parent exactly, so no default size may leak
    // into the inset.
    EXPECT_EQ(rect("Plate/Whole"), (std::vector<float>{0, 0, 300, 100}));
}

// A scene object made from a template may replace the name, the layout and single fields. The test
// reads each of these back, then makes a second copy to see that the overrides stayed with the
// first.
TEST(Content, ATemplateCopyTakesItsNameLayoutAndFieldValues) {
    TestWorld world;
    world.Template("dialogs/label",
                   R"({"name": "Label", "components": [{"type": "Probe", "label": "template"}],
        "children": [{"name": "Title", "components": [{"type": "Text", "text": "from template"}]}]})");
    // A key of "set" is a child path, '@', a component type, '.' and a field. With nothing before
    // the '@' it addresses the root of the copy, so "@Probe.label" changes the Probe of Copy
    // itself.
    world.Scene("first",
                R"({"objects": [{"template": "dialogs/label", "name": "Copy", "active": true,
        "rect": {"anchor": [0, 0], "size": [10, 20]},
        "set": {"Title@Text.text": "set on the copy", "@Probe.label": "copy"}}]})");
    auto& engine = world.Boot();
    engine::Object* copy = engine.FindObject("Copy");
    // Stops the test here if the object was not created, because the lines below dereference the
    // pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->rect.size.y, 20);
    EXPECT_EQ(copy->GetComponent<testing_support::Probe>()->label, "copy");
    // The child is found under the new name of its parent, Copy, while its own name, Title, still
    // comes from the template.
    EXPECT_EQ(engine.FindObject("Copy/Title")->GetComponent<engine::Text>()->text,
              "set on the copy");
    // The template itself is unchanged for the next copy.
    engine::Object* second = engine.Instantiate("dialogs/label");
    EXPECT_EQ(second->FindChild("Title")->GetComponent<engine::Text>()->text, "from template");
}

// The first half sets a nested number and one list element. The second half checks that a path
// which does not fit, or a value of the wrong type, is refused with the key in the message.
TEST(Content, TemplateOverridesTakeDottedAndIndexedFieldPaths) {
    TestWorld world;
    world.Template("probe", R"({"name": "P", "components": [{"type": "Probe",
        "limits": {"most": 1, "names": ["a", "b", "c"]}}]})");
    // ".@Probe" and "@Probe" both mean the root of the copy. The index counts from zero, so
    // names[2] is the third element.
    world.Scene("first", R"({"objects": [{"template": "probe",
        "set": {".@Probe.limits.most": 7, "@Probe.limits.names[2]": "z"}}]})");
    auto& engine = world.Boot();
    auto* probe = engine.FindObject("P")->GetComponent<testing_support::Probe>();
    EXPECT_EQ(probe->limits.most, 7);
    // Only "c" is replaced; an override of one element must leave its neighbours as the template
    // has them.
    EXPECT_EQ(probe->limits.names, (std::vector<std::string>{"a", "b", "z"}));

    // The value is the text "x" in all three cases. The first fails as limits has no such field,
    // the second as the list has one element and index 3 lies beyond it; the third finds its
    // field, but a text is no integer.
    for (const auto& [key, error] : std::vector<std::pair<std::string, std::string>>{
             {"@Probe.limits.least", "/set/@Probe.limits.least: no field \"least\" in limits"},
             {"@Probe.limits.names[3]", "index 3 is out of range in \"limits.names[3]\""},
             {"@Probe.limits.most", "/set/@Probe.limits.most: expected an integer"}}) {
        // Each case gets its own world, so content and errors of an earlier key cannot affect the
        // next one.
        TestWorld bad;
        bad.Template("probe", R"({"name": "P", "components": [{"type": "Probe",
            "limits": {"names": ["a"]}}]})");
        bad.Scene("first",
                  R"({"objects": [{"template": "probe", "set": {")" + key + R"(": "x"}}]})");
        std::string why;
        EXPECT_FALSE(bad.Load(why)) << key;
        EXPECT_NE(why.find(error), std::string::npos) << key << ": " << why;
    }
}

// Follows a call from the scene's JSON to the component: the click runs the binding, and Ping
// writes its name and the label of its Probe to the journal.
TEST(Content, AButtonBindingCallsTheBoundMethodWithItsArguments) {
    TestWorld world;
    world.Scene("first",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"},
        {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Ping"}]}]}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    // The journal is reached through the type and not through one Probe, so it may hold entries
    // from before. Clearing it after the first frame leaves just what the click writes.
    testing_support::Probe::Journal().clear();
    auto* button = engine.FindObject("A")->GetComponent<engine::Button>();
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(testing_support::Probe::Journal(), std::vector<std::string>{"Ping:a"});
    // A button that is not interactable reports the click as not taken, by returning false.
    button->interactable = false;
    EXPECT_FALSE(button->Click());
}

// Checks targets relative to the object that holds the Button: "." is that object and "./Inner" is
// its child. Here A lies below Root, so a lookup of these names from the top of the scene would
// miss them.
TEST(Content, AScenePathOfADotStartsAtTheObjectWhoseFieldItIs) {
    TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "Root", "children": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"},
            {"type": "Button", "onClick": [{"target": ".", "call": "Probe.Ping"},
                                          {"target": "./Inner", "call": "Probe.Ping"}]}],
         "children": [{"name": "Inner", "components": [{"type": "Probe", "label": "inner"}]}]}]}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    testing_support::Probe::Journal().clear();
    EXPECT_TRUE(engine.FindObject("Root/A")->GetComponent<engine::Button>()->Click());
    // The labels show which Probe was reached, and the order shows that the calls run as they are
    // listed in onClick.
    EXPECT_EQ(testing_support::Probe::Journal(),
              (std::vector<std::string>{"Ping:a", "Ping:inner"}));

    // A relative target that leads nowhere is refused at load time, not at the first click, and
    // the message repeats the path as it was written.
    TestWorld bad;
    bad.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
        {"type": "Button", "onClick": [{"target": "./Nope", "call": "Probe.Ping"}]}]}]})");
    std::string why;
    EXPECT_FALSE(bad.Load(why));
    EXPECT_NE(why.find("/objects/0/components/1/onClick/0/target: no object at \"./Nope\""),
              std::string::npos)
        << why;
}

// The list holds the same call twice, which must not be merged into one: both entries are made
// when the object starts.
TEST(Content, CallOnStartMakesItsBoundCallsWhenItsObjectStarts) {
    TestWorld world;
    world.Scene("first",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"},
        {"type": "CallOnStart", "calls": [{"target": "A", "call": "Probe.Ping"}, {"target": "A", "call": "Probe.Ping"}]}]}]})");
    world.Boot();
    // Cleared after Boot and before the frames, since the calls are expected during the frames.
    // Clearing it after them would erase the entries to be counted.
    testing_support::Probe::Journal().clear();
    world.Frames(2);
    const auto& journal = testing_support::Probe::Journal();
    // Two frames run but the count stays at 2, one per entry; calls repeated in each frame would
    // give 4. Counting one text leaves other journal entries out of the matter.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Ping:a"), 2)
        << "once each, at start only";
}
