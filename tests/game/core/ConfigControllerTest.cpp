/*
 * Checks how settings travel from JSON content into the GameConfig record that
 * ConfigController::Config() hands out. The usual path is a scene with a holder placed in a
 * TestWorld, booted so that the holder wakes, and then read through Config(); with no holder awake
 * the same call logs an error and gives an empty record. The engine's type information lets the
 * tests walk the record by its content names and see raw values behind the accessors. Ad ids are
 * trimmed when read, not when stored, while a negative price already fails the load.
 */
#include "game/core/ConfigController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#ifndef KISAH_CONTENT_DIR
// The value is joined to the string literal that follows it where it is used, so a build that sets
// it must supply a quoted literal. This fallback is relative to the working directory.
#define KISAH_CONTENT_DIR "content"
#endif

namespace game {
namespace {

using testing_support::TestWorld;

// A file that cannot be opened gives an empty string rather than an error, so a wrong content path
// only shows up later, when the template is used.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every field of a record as content sees it, nested records flattened ("adUnits.iosBanner").
void PrintedFields(const engine::TypeInfo& type, void* record, const std::string& prefix,
                   std::vector<std::pair<std::string, std::string>>& out) {
    for (const engine::FieldInfo* field : type.AllFields()) {
        void* place = field->access(record);
        // Only a registered type of kind Record is entered; anything else is printed as a single
        // value. The address of the nested record becomes the record of the inner call, and the
        // prefix grows with it, from "" to "adUnits." and then to names such as
        // "adUnits.iosBanner".
        if (const engine::TypeInfo* nested = engine::TypeRegistry::Find(field->type->TypeName());
            nested && nested->kind == engine::TypeInfo::Kind::Record) {
            PrintedFields(*nested, place, prefix + field->name + ".", out);
        } else {
            out.emplace_back(prefix + field->name, field->type->Print(place));
        }
    }
}

TEST(ConfigControllerTest, TheShippedHolderSetsEveryFieldOfTheRecord) {
    TestWorld world;
    world.Template("services/ConfigHolder",
                   ReadText(KISAH_CONTENT_DIR "/templates/services/ConfigHolder.json"));
    world.Scene("first", R"({"objects": [{"template": "services/ConfigHolder"}]})");
    world.Boot();
    // A copy, because PrintedFields takes a pointer it could write through and Config() is read as
    // const elsewhere.
    GameConfig config = ConfigController::Config();
    std::vector<std::pair<std::string, std::string>> fields;
    PrintedFields(engine::TypeOf<GameConfig>(), &config, "", fields);
    // The 12 are the ad ids, the 14 the remaining fields. A field added to either record fails
    // here until the count is raised, which is the reminder to set it in the shipped holder too.
    ASSERT_EQ(fields.size(), 14u + 12u);
    for (const auto& [name, printed] : fields) {
        // An unset price would make an item free and an unset id would show no ads.
        EXPECT_NE(printed, "0") << name;
        EXPECT_NE(printed, "") << name;
        if (name.starts_with("adUnits.")) {
            EXPECT_TRUE(printed.starts_with("kisah-")) << name << " must be one of our sample ids";
        }
    }
    EXPECT_EQ(config.adUnits.AndroidBanner(), "kisah-banner-test-001");
}

TEST(ConfigControllerTest, APriceBelowZeroIsRefusedWhenTheContentIsRead) {
    // It would pay the player for buying: 'Kunci jawaban' at -10 would add ten coins.
    for (const char* field : {"removeEpisodeAdCost", "youRingCost"}) {
        TestWorld world;
        world.Scene("first", std::string(R"({"objects": [{"name": "Config", "components": [
            {"type": "ConfigController", "config": {")") +
                                 field + R"(": -10}}]}]})");
        std::string error;
        // Load is called instead of Boot because the refusal and its message are what is wanted.
        // The message must name the path of the field, as in "/config/youRingCost: integer -10 is
        // below zero".
        EXPECT_FALSE(world.Load(error)) << field;
        EXPECT_NE(error.find(std::string("/config/") + field + ": integer -10 is below zero"),
                  std::string::npos)
            << error;
    }
}

TEST(ConfigControllerTest, EveryAdIdIsReadTrimmedFromItsOwnField) {
    TestWorld world;
    world.Scene("first",
                R"({"objects": [{"name": "Config", "components": [{"type": "ConfigController",
        "config": {"adUnits": {
            "androidBanner": "  banner ",
            "iosBanner": "\tios banner\n",
            "androidBannerSquare": "square\r\n",
            "iosBannerSquare": " ios square",
            "androidInterstitial": "\u00a0interstitial\u00a0",
            "iosInterstitial": "\ufeffios interstitial",
            "androidRewarded": "\u3000rewarded\u2009",
            "iosRewarded": "ios rewarded",
            "primaryAndroidAppId": " app ",
            "primaryIosAppId": " ios app ",
            "secondaryAndroidGameId": " game ",
            "secondaryIosGameId": "\u202fios game\u205f"}}}]}]})");
    world.Boot();
    const AdUnitIds& ids = ConfigController::Config().adUnits;
    EXPECT_EQ(ids.AndroidBanner(), "banner");
    EXPECT_EQ(ids.IosBanner(), "ios banner");
    EXPECT_EQ(ids.AndroidBannerSquare(), "square");
    EXPECT_EQ(ids.IosBannerSquare(), "ios square");
    EXPECT_EQ(ids.AndroidInterstitial(), "interstitial");
    EXPECT_EQ(ids.IosInterstitial(), "ios interstitial");
    EXPECT_EQ(ids.AndroidRewarded(), "rewarded");
    EXPECT_EQ(ids.IosRewarded(), "ios rewarded");
    EXPECT_EQ(ids.PrimaryAndroidAppId(), "app");
    EXPECT_EQ(ids.PrimaryIosAppId(), "ios app");
    EXPECT_EQ(ids.SecondaryAndroidGameId(), "game");
    EXPECT_EQ(ids.SecondaryIosGameId(), "ios game");
    // The record keeps what content wrote; only reads are trimmed.
    const engine::FieldInfo* raw = engine::TypeOf<AdUnitIds>().FindField("androidBanner");
    ASSERT_NE(raw, nullptr);
    // The cast from an untyped address is unchecked and only right while the field is a
    // std::string. The const_cast is there because access takes a mutable pointer; nothing is
    // written.
    EXPECT_EQ(*static_cast<const std::string*>(raw->access(const_cast<AdUnitIds*>(&ids))),
              "  banner ");
}

TEST(ConfigControllerTest, TrimmingRemovesOnlyWhiteSpaceAtTheEnds) {
    // Trimming has to compare whole UTF-8 sequences, not single bytes. A no-break space is C2 A0,
    // so a lone C2 at the end is only half of one and must stay, and E2 80 is likewise the start
    // of a three-byte sequence.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {" \t\r\n\f\v", ""},
        {"a b\tc", "a b\tc"},
        {"  a b  ", "a b"},
        {"\u00a0\u3000", ""},
        {"\u00e9t\u00e9 ", "\u00e9t\u00e9"}, // letters made of several bytes stay whole
        {"id\xc2", "id\xc2"},                // a cut-off sequence is not a space
        {"\xe2\x80", "\xe2\x80"},
    };
    for (const auto& [raw, trimmed] : cases) {
        EXPECT_EQ(AdUnitIds::Trimmed(raw), trimmed) << '"' << raw << '"';
    }
}

TEST(ConfigControllerTest, FieldsLeftUnsetReadZeroOrEmpty) {
    TestWorld world;
    world.Scene("first",
                R"({"objects": [{"name": "Config", "components": [{"type": "ConfigController",
        "config": {"adPeriod": 30, "removeEpisodeAdCost": 0}}]}]})");
    world.Boot();
    const GameConfig& config = ConfigController::Config();
    EXPECT_EQ(config.adPeriod, 30);
    // Set to 0 in the scene, unlike the fields after it, which are absent: zero is accepted as a
    // price and only values below it are refused.
    EXPECT_EQ(config.removeEpisodeAdCost, 0);
    EXPECT_EQ(config.rewardedVideoAmount, 0);
    EXPECT_EQ(config.youRingCost, 0);
    EXPECT_EQ(config.androidPackageID, "");
    EXPECT_EQ(config.adUnits.AndroidBanner(), "");
}

TEST(ConfigControllerTest, ReadingWithNoHolderLogsAnErrorAndGivesAnEmptyRecord) {
    TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "Nothing"}]})");
    world.Boot();
    testing_support::QuietLog quiet;
    const auto mark = engine::Log::LastSequence();
    const GameConfig& config = ConfigController::Config();
    EXPECT_EQ(config.rewardedVideoAmount, 0);
    EXPECT_EQ(config.adUnits.SecondaryAndroidGameId(), "");
    const auto lines = engine::Log::Since(mark);
    // Config() was called once, so one line is expected; reading the ad id through the returned
    // reference must not log again.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("no ConfigController is awake"), std::string::npos);
    // Asking for the record must not create a holder or set the instance as a side effect.
    EXPECT_FALSE(ConfigController::instance);
}

// A holder that finds it is a second copy and destroys itself as it wakes.
class SelfRemovingHolder : public engine::Component {
public:
    void Awake() override { engine::Engine::Get().Destroy(&GetObject()); }
};
// Runs during static initialisation, so the type name is already known when the scene below is
// read.
const auto selfRemovingRegistration =
    engine::Register<SelfRemovingHolder>("TestSelfRemovingHolder");

TEST(ConfigControllerTest, AHolderDestroyingItselfAsItWakesLeavesTheInstanceAlone) {
    TestWorld world;
    // The two holders differ only in adPeriod, 1 against 2, so the value read later tells which of
    // them is the instance.
    world.Scene("first", R"({"objects": [
        {"name": "Holder", "children": [{"name": "Config", "components": [{"type": "ConfigController", "config": {"adPeriod": 1}}]}]},
        {"name": "Duplicate", "components": [{"type": "TestSelfRemovingHolder"}],
         "children": [{"name": "Config", "components": [{"type": "ConfigController", "config": {"adPeriod": 2}}]}]}
    ]})");
    testing_support::QuietLog quiet;
    const auto mark = engine::Log::LastSequence();
    world.Boot();
    EXPECT_EQ(ConfigController::Config().adPeriod, 1);
    // The object asks for its own removal while waking and is gone after this frame. The period is
    // checked on both sides, since the instance could be disturbed by the second holder waking or
    // by its removal.
    world.Frames(1);
    EXPECT_EQ(world.GetEngine().FindObject("Duplicate"), nullptr);
    EXPECT_EQ(ConfigController::Config().adPeriod, 1);
    // The removal must also be silent: no line logged since before the boot may mention
    // ConfigController.
    for (const auto& line : engine::Log::Since(mark)) {
        EXPECT_EQ(line.text.find("ConfigController"), std::string::npos) << line.text;
    }
}

} // namespace
} // namespace game
