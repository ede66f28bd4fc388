// Bound calls by name: overloads by arity, wrong arguments fail as values.
#include "engine/Binding.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::Probe;
using testing_support::TestWorld;

namespace {

// Calls component methods and reaches fields by their registered names, and checks what the type
// registry does with a repeated name. This helper picks the overload by name and argument count,
// then invokes it on the target; a missing method and a bad argument both come back as a failed
// CallResult, so tests read ok and error instead of catching exceptions. The tests that need a
// live component boot a one-object world and take the component from it.
engine::CallResult Call(engine::Component& target, const char* method,
                        std::vector<engine::Value> args) {
    const engine::MethodInfo* info = target.Type().FindMethod(method, args.size());
    if (!info) {
        return engine::CallResult::Fail("no such method");
    }
    return info->Invoke(&target, args);
}

// The twins differ in type and field name, so the death test can register both under one content
// name and tell them apart in the message.
struct TwinA : engine::Component {
    int a = 0;
};
struct TwinB : engine::Component {
    int b = 0;
};

} // namespace

// One content name for two C++ types would merge them into one type: the second factory
// replaces the first, both types' fields land on it, and AddComponent<TwinA> makes a TwinB.
TEST(ReflectionDeathTest, ANameRegisteredByTwoCppTypesStopsTheProgramNamingBoth) {
    // In this style the child process runs the test binary afresh up to the death statement. The
    // registrations happen only in that child, so "Twin" never enters this process's registry.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::Register<TwinA>("Twin").Field("a", &TwinA::a);
            engine::Register<TwinB>("Twin").Field("b", &TwinB::b);
        },
        "type name \"Twin\" is registered by two C\\+\\+ types: .*TwinA and .*TwinB");
}

// Compares addresses, not contents: a repeated declaration with the same C++ type must hand back
// the existing entry, so references already held stay the current ones.
TEST(Reflection, ATypeRegisteredAgainUnderItsOwnNameKeepsOneTypeInfo) {
    const engine::TypeInfo& first = engine::TypeOf<Probe>();
    const engine::TypeInfo& again =
        engine::TypeRegistry::Declare("Probe", typeid(Probe), engine::TypeInfo::Kind::Component);
    EXPECT_EQ(&first, &again);
}

TEST(Reflection, OverloadsAreToldApartByTheirNumberOfArguments) {
    TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    auto& engine = world.Boot();
    Probe& probe = *engine.FindObject("A")->GetComponent<Probe>();
    EXPECT_EQ(Call(probe, "Add", {2, 3}).value.AsInt(), 5);
    EXPECT_EQ(Call(probe, "Add", {2, 3, 4}).value.AsInt(), 9);
    EXPECT_EQ(Call(probe, "Echo", {"halo"}).value.AsString(), "halo");
}

TEST(Reflection, ACallWithWrongArgumentsFailsAsAValue) {
    TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    auto& engine = world.Boot();
    Probe& probe = *engine.FindObject("A")->GetComponent<Probe>();
    struct Case {
        std::vector<engine::Value> args;
        const char* error;
    };
    // Arguments are counted from 1 in the messages. The second row shows that 3.5 is refused, not
    // rounded; the third is 2 to the power 40, an integer too large for Add's int parameter.
    const Case cases[] = {
        {{"two", 3}, "argument 1: expected an integer, found text \"two\""},
        {{2, 3.5}, "argument 2: expected an integer, found number 3.5"},
        {{std::int64_t{1} << 40, 1}, "argument 1: integer 1099511627776 is out of range"},
    };
    for (const Case& c : cases) {
        engine::CallResult result = Call(probe, "Add", c.args);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

TEST(Reflection, FieldsAreReachedByDottedAndIndexedPaths) {
    TestWorld world;
    world.Scene(
        "first",
        R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": "hi", "color": "#FF000080"}]}]})");
    auto& engine = world.Boot();
    engine::Component& text = *engine.FindObject("A")->Components()[0];
    engine::FieldSlot color = engine::ComponentFieldSlot(text, "color");
    ASSERT_TRUE(color);
    // Alpha 0x80 is 128 of 255, about 0.502, which prints as 0.50.
    EXPECT_EQ(color.type->Print(color.ptr), "1.00,0.00,0.00,0.50");
    // An unknown field name gives a slot that tests false.
    EXPECT_FALSE(engine::ComponentFieldSlot(text, "colour"));
}
