// The keyed text table, keyed labels, the language switchers and the links panel's language
// buttons.
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/JsonReader.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SaveProblemNotice.h"
#include "game/episodes/ButtonOpenClueDialog.h"
#include "game/episodes/ButtonRemoveAdDialog.h"
#include "game/episodes/EpisodeExtras.h"
#include "game/episodes/GameOverManager.h"
#include "game/episodes/OpenClueDialog.h"
#include "game/episodes/StoryBackKey.h"
#include "game/episodes/StoryPanels.h"
#include "game/episodes/WorldItem.h"
#include "game/links/FacebookManager.h"
#include "game/links/LinkFailureNotice.h"
#include "game/localization/CodeText.h"
#include "game/localization/LocalizationCheck.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizationTable.h"
#include "game/shell/MainMenuManager.h"
#include "game/store/Purchaser.h"
#include "game/store/ShopDialog.h"
#include "game/wardrobe/Briefings.h"
#include "game/wardrobe/SceneChanger.h"
#include "game/wardrobe/UiManager.h"
#include "services/prefs/PlainPrefs.h"
#include "support/TestWorld.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using game::LocalizationManager;
using testing_support::QuietLog;
using testing_support::TestWorld;

// Tests the keyed texts from the parser up to the shipped content. The parser tests pass JSON as
// strings. The LanguageTest tests write language files and scenes into a test world, boot it and
// read the labels back. The check tests run CheckLocalization over folders they build in the
// temporary directory, and the last two read the content at KISAH_CONTENT_DIR. In the world tests
// the language comes from the "LangPref" preference, so a test that starts in another language
// sets it after SetUp has opened the stores and before it calls Boot.
TEST(LocalizationTableTest, ReadsEntriesInFileOrderAndIgnoresOtherMembers) {
    const auto table = game::ParseLocalizationFile(
        "t.json", R"({"items": [{"key": "a", "value": "A", "note": 1}, {"key": "b", "value": ""}],
                      "version": 3})");
    ASSERT_TRUE(table.error.empty()) << table.error;
    // The entry with the empty value still counts, so an empty text reaches whoever reads the
    // table. The assert also ends the test before the indexing below could run past the end.
    ASSERT_EQ(table.items.size(), 2u);
    EXPECT_EQ(table.items[0].second, "A");
    EXPECT_EQ(table.items[1].first, "b");
}

TEST(LocalizationTableTest, RefusesBadFilesNamingTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Each text has one fault, and the expected message is the file name, the place as a
    // slash-separated path and the reason. Positions count from zero: the bare 3 is the second
    // item, so its place is /items/1. A file without "items" gets the same answer as one where it
    // is no array.
    const Case cases[] = {
        {"{\"items\": [", "t.json: /: not valid JSON"},
        {"[1, 2]", "t.json: /: expected an object"},
        {"1.5E+7976", "t.json: /: not valid JSON"}, // found by fuzzing: a number out of range
        {"{\"items\": [{\"key\": \"a\", \"value\": 1E+400}]}", "t.json: /: not valid JSON"},
        {"{\"entries\": []}", "t.json: /items: expected an array"},
        {"{\"items\": [{\"key\": \"a\", \"value\": \"A\"}, 3]}",
         "t.json: /items/1: expected an object"},
        {"{\"items\": [{\"value\": \"A\"}]}", "t.json: /items/0/key: expected a text"},
        {"{\"items\": [{\"key\": \"a\", \"value\": 5}]}",
         "t.json: /items/0/value: expected a text"},
        {"{\"items\": [{\"key\": \"a\", \"value\": \"A\"}, {\"key\": \"a\", \"value\": \"B\"}]}",
         "t.json: /items/1/key: the key \"a\" is given twice"},
    };
    for (const Case& c : cases) {
        const auto table = game::ParseLocalizationFile("t.json", c.text);
        // Searching with rfind from position 0 can match only at the start, so this is a prefix
        // test. The message may go on after the expected part, for example with detail about the
        // JSON fault.
        EXPECT_EQ(table.error.rfind(c.where, 0), 0u) << c.text << " gave: " << table.error;
        // A refused file yields nothing at all: in the case with the bare 3, the valid entry "a"
        // before it is dropped too.
        EXPECT_TRUE(table.items.empty());
    }
}

namespace {

// The manager is the last root: one that becomes a survivor while the roots wake must not
// make the walk skip the root after it.
const char* const menuScene = R"({"objects": [
  {"name": "Keyed", "components": [{"type": "Text", "text": "Halo"}, {"type": "LocalizedText", "key": "hello"}]},
  {"name": "Missing", "components": [{"type": "Text", "text": "Tetap"}, {"type": "LocalizedText", "key": "nothing"}]},
  {"name": "Empty", "components": [{"type": "Text", "text": "Kosong"}, {"type": "LocalizedText", "key": "empty"}]},
  {"name": "Lang", "components": [{"type": "MultiLangManager", "textStartButton": "Start", "textChooseLanguage": "Choose"}]},
  {"name": "Start", "components": [{"type": "Text", "text": "?"}]},
  {"name": "Choose", "components": [{"type": "Text", "text": "?"}]},
  {"name": "Links", "components": [{"type": "FacebookManager", "btnLanguageEN": "Links/En", "btnLanguageID": "Links/Id",
      "btnLeaderboard": "Links/Board", "logTxt": "Links/Log",
      "dialogs": ["Links/NoNet", null, null, null, null, null, null, null, "Links/Chooser"]}],
   "children": [{"name": "En", "components": [{"type": "Button"}]}, {"name": "Id", "components": [{"type": "Button"}]},
                {"name": "Board", "components": [{"type": "Button"}]}, {"name": "Log", "components": [{"type": "Text"}]},
                {"name": "NoNet", "active": false}, {"name": "Chooser"}]},
  {"name": "Manager", "components": [{"type": "LocalizationManager"}]}]})";

// Gives the scene's three keyed labels three outcomes: "hello" has a translation, "empty" is
// present without a text, and "nothing" is not in the file.
const char* const englishFile =
    R"({"items": [{"key": "hello", "value": "Hello"}, {"key": "empty", "value": ""}]})";

class LanguageTest : public ::testing::Test {
protected:
    // Prepares the files, the scenes and the stores but does not boot. Each test boots for itself,
    // so it can first change the preference or replace a language file.
    void SetUp() override {
        world.File("streaming/localizedText_en.json", englishFile);
        // The Indonesian value of "hello" equals the text authored in the scene, so a label
        // showing "Halo" does not tell which of the two it came from.
        world.File("streaming/localizedText_id.json",
                   R"({"items": [{"key": "hello", "value": "Halo"}]})");
        world.Scene("menu", menuScene);
        // Brings a manager of its own, so loading this scene after "menu" makes two of them meet.
        world.Scene("second", R"({"objects": [
          {"name": "Keyed", "components": [{"type": "Text", "text": "Halo"}, {"type": "LocalizedText", "key": "hello"}]},
          {"name": "Manager", "components": [{"type": "LocalizationManager"}]}]})");
        world.OpenStores();
    }
    // Presses the button at a slash-separated object path such as "Links/En". Neither lookup is
    // checked, so the path must name an object that has a Button.
    void Click(const char* path) {
        world.GetEngine().FindObject(path)->GetComponent<engine::Button>()->Click();
    }
    TestWorld world;
};

} // namespace

// No test code has set "LangPref" here, so this covers the default language.
TEST_F(LanguageTest, AFirstRunIsIndonesianWithTheAuthoredTexts) {
    world.Boot();
    world.Frames(1);
    EXPECT_EQ(world.TextOf("Keyed"), "Halo");
    // The scene authors this label and the next as "?", so the words seen here must have been
    // written by code.
    EXPECT_EQ(world.TextOf("Start"), "MULAI BRO");
    EXPECT_EQ(world.TextOf("Choose"), "Pilih Bahasa");
    EXPECT_EQ(LocalizationManager::instance->GetLocalizedValue("hello"), "Halo");
}

// A label changes only when the file has a non-empty value for its key. "Missing" has a key the
// file lacks and "Empty" has a key with an empty value, and both keep their Indonesian words.
TEST_F(LanguageTest, EnglishTakesTheFileValueAndKeepsAuthoredTextForMissingOrEmptyValues) {
    services::PlainPrefs::SetString("LangPref", "en");
    world.Boot();
    world.Frames(1);
    EXPECT_EQ(world.TextOf("Keyed"), "Hello");
    EXPECT_EQ(world.TextOf("Missing"), "Tetap");
    EXPECT_EQ(world.TextOf("Empty"), "Kosong");
    EXPECT_EQ(world.TextOf("Start"), "START BRO");
}

TEST_F(LanguageTest, TextsTheCodeWritesFollowTheLanguageAndKeepTheirIndonesianOtherwise) {
    world.Boot();
    world.Frames(1);
    // Indonesian is the code's own form, whatever the Indonesian file says.
    EXPECT_EQ(game::InPlayersLanguage({"hello", "Halo!"}), "Halo!");
    // The preference is written directly, with no button press and no frame before the next call,
    // so InPlayersLanguage has to notice the change by itself.
    services::PlainPrefs::SetString("LangPref", "en");
    EXPECT_EQ(game::InPlayersLanguage({"hello", "Halo!"}), "Hello") << "the table follows";
    EXPECT_EQ(game::InPlayersLanguage({"nothing", "Tetap"}), "Tetap");
    EXPECT_EQ(game::InPlayersLanguage({"empty", "Kosong"}), "Kosong");
    // Every {0} is filled, not just the first, and this also happens when the key is absent and
    // the Indonesian form is used: with "15", "{0} koin, {0}" becomes "15 koin, 15".
    EXPECT_EQ(game::InPlayersLanguage({"nothing", "{0} koin, {0}"}, "15"), "15 koin, 15");
}

TEST_F(LanguageTest, AnyOtherValueThanEnIsIndonesian) {
    // The comparison is case-sensitive, so the upper-case "EN" does not count as English.
    services::PlainPrefs::SetString("LangPref", "EN");
    world.Boot();
    world.Frames(1);
    EXPECT_EQ(world.TextOf("Keyed"), "Halo");
    EXPECT_EQ(world.TextOf("Start"), "MULAI BRO");
}

TEST_F(LanguageTest, TheLanguageButtonsSwitchEveryKeyedLabelOnScreenAtOnceAndBack) {
    world.Boot();
    world.Frames(1);
    // No frame runs between the click and the checks, so the button must store the preference,
    // refresh the keyed labels and rewrite the switcher's two labels before Click returns.
    Click("Links/En");
    EXPECT_EQ(services::PlainPrefs::GetString("LangPref"), "en");
    EXPECT_EQ(world.TextOf("Keyed"), "Hello");
    EXPECT_EQ(world.TextOf("Start"), "START BRO");
    EXPECT_EQ(world.TextOf("Choose"), "Choose Language");
    // The chooser is the last entry of the "dialogs" array and is active in the scene, so choosing
    // a language is what closes it.
    EXPECT_FALSE(world.GetEngine().FindObject("Links/Chooser")->ActiveSelf());
    // Going back must restore "Halo" after the label has already been overwritten with "Hello", so
    // the text now on screen cannot serve as the Indonesian form.
    Click("Links/Id");
    EXPECT_EQ(world.TextOf("Keyed"), "Halo");
    EXPECT_EQ(world.TextOf("Start"), "MULAI BRO");
}

TEST_F(LanguageTest, ASecondManagerRemovesItselfAndTheTableInUseStays) {
    world.Boot();
    world.Frames(1);
    LocalizationManager* first = LocalizationManager::instance.Get();
    engine::SceneManager::LoadScene("second");
    // Frames run before anything is read, so that the scene load and the removal of the extra
    // manager have taken place.
    world.Frames(2);
    EXPECT_EQ(LocalizationManager::instance.Get(), first) << "the first survives scene loads";
    // The pointer check above shows which manager is in use; this count shows that the one from
    // the second scene is really gone and not merely ignored.
    EXPECT_EQ(world.GetEngine().FindComponents(engine::TypeOf<LocalizationManager>()).size(), 1u);
}

TEST_F(LanguageTest, AMissingOrBrokenFileLeavesAuthoredTexts) {
    QuietLog quiet;
    // Replaces the good file that SetUp wrote. It has to happen before Boot, so that the manager
    // meets the broken text on its first load.
    world.File("streaming/localizedText_en.json", "{\"items\": [oops");
    services::PlainPrefs::SetString("LangPref", "en");
    world.Boot();
    world.Frames(1);
    EXPECT_EQ(world.TextOf("Keyed"), "Halo");
    // Ready means that loading has ended, not that it succeeded, so code waiting for it is not
    // held up by a bad file.
    EXPECT_TRUE(LocalizationManager::instance->GetIsReady());
}

TEST_F(LanguageTest,
       TheLinksLogShowsUpTo3000CharactersNotBytesAndTheLeaderboardOfflineShowsPanel0) {
    world.Boot();
    world.Frames(1);
    auto* links = world.GetEngine().FindObject("Links")->GetComponent<game::FacebookManager>();
    // Tests both sides of the limit: exactly 3000 characters are shown whole, and one more
    // replaces the entire log with the fixed text instead of cutting it short.
    links->PrintLog(std::string(3000, 'x'));
    EXPECT_EQ(world.TextOf("Links/Log").size(), 3000u);
    links->PrintLog(std::string(3001, 'x'));
    EXPECT_EQ(world.TextOf("Links/Log"), game::FacebookManager::hugeLogText);
    // The limit counts characters: 3000 two-byte letters are still shown.
    std::string accented;
    // This letter takes two bytes in UTF-8, so the finished text has 3000 characters but 6000
    // bytes. A limit that counted bytes would refuse it.
    for (int i = 0; i < 3000; ++i) {
        accented += "\u00e9";
    }
    links->PrintLog(accented);
    EXPECT_EQ(world.TextOf("Links/Log"), accented);
    links->PrintLog(accented + "\u00e9");
    EXPECT_EQ(world.TextOf("Links/Log"), game::FacebookManager::hugeLogText);
    // Reachability is set on the application as a whole and not on this test's world, so it is put
    // back at the end; otherwise later tests in the same process would run offline.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Click("Links/Board");
    // This panel is the first entry of "dialogs" and starts inactive in the scene, so only the
    // click can have shown it.
    EXPECT_TRUE(world.GetEngine().FindObject("Links/NoNet")->ActiveSelf());
    engine::Application::SetInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(LocalizationCheckTest, KeysMissingFromAFileAndWordsWithoutAKeyAreReported) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folders.
    const fs::path dir =
        fs::temp_directory_path() / ("kisah-loccheck-" + std::to_string(::getpid()));
    fs::create_directories(dir / "streaming");
    fs::create_directories(dir / "scenes");
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // on disk before the check reads it.
    auto write = [&](const fs::path& path, const char* text) { std::ofstream(dir / path) << text; };
    // Key "a" is in both files and "b" only in the Indonesian one, so "b" must be reported once,
    // against the English file.
    write("streaming/localizedText_id.json",
          R"({"items": [{"key": "a", "value": "A"}, {"key": "b", "value": "B"}]})");
    write("streaming/localizedText_en.json", R"({"items": [{"key": "a", "value": "A"}]})");
    // Only two of the five objects are at fault: "Keyed" uses the key "b", and "Words" under
    // "Bare" has words but no key. "#12" holds no words to translate, and a label marked
    // FilledByCode needs no key.
    write("scenes/s.json", R"({"objects": [
      {"name": "Keyed", "components": [{"type": "Text", "text": "Halo"}, {"type": "LocalizedText", "key": "b"}]},
      {"name": "Both", "components": [{"type": "Text", "text": "Halo"}, {"type": "LocalizedText", "key": "a"}]},
      {"name": "Bare", "children": [{"name": "Words", "components": [{"type": "Text", "text": "Main"}]}]},
      {"name": "Number", "components": [{"type": "Text", "text": "#12"}]},
      {"name": "Code", "components": [{"type": "Text", "text": "Rini"}, {"type": "FilledByCode"}]}]})");
    const std::vector<std::string> findings = game::CheckLocalization(dir);
    // The folder is removed before the first assert, because a failing assert leaves the test at
    // once and would leave the folder behind. The findings are strings of their own and do not
    // need the files.
    fs::remove_all(dir);
    ASSERT_EQ(findings.size(), 2u) << ::testing::PrintToString(findings);
    EXPECT_EQ(findings[0], "scenes/s.json: /objects/0/components/1/key: the key \"b\" is missing "
                           "from localizedText_en.json");
    EXPECT_EQ(findings[1].rfind("scenes/s.json: /objects/2/children/0/components/0/text: the label "
                                "\"Main\" has no localization key",
                                0),
              0u);
}

// A copy's "set" that writes words shows the template's English unless it names its own key.
TEST(LocalizationCheckTest, WordsACopySetsNeedAKeyOfTheirOwn) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("kisah-loccheck-set-" + std::to_string(::getpid()));
    fs::create_directories(dir / "streaming");
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates/ui");
    auto write = [&](const fs::path& path, const char* text) { std::ofstream(dir / path) << text; };
    // Both language files get the same two keys, so a key outside them is missing twice and gives
    // one finding per file.
    const char* keys = R"({"items": [{"key": "a", "value": "A"}, {"key": "b", "value": "B"}]})";
    write("streaming/localizedText_id.json", keys);
    write("streaming/localizedText_en.json", keys);
    // The template offers three kinds of label to overwrite: one with a key, one that is empty and
    // has no key, and one that code fills in.
    write("templates/ui/Tile.json", R"({"name": "Tile", "children": [
      {"name": "Title", "components": [{"type": "Text", "text": "Judul"}, {"type": "LocalizedText", "key": "a"}]},
      {"name": "Caption", "components": [{"type": "Text", "text": ""}]},
      {"name": "Count", "components": [{"type": "Text", "text": "x"}, {"type": "FilledByCode"}]}]})");
    // Nests the tile in another template, so that a copy's "set" has to reach a label through two
    // levels.
    write("templates/ui/Row.json", R"({"name": "Row", "children": [{"template": "ui/Tile"}]})");
    // Object 0 changes the words but keeps the template's key. Object 1 names its own key and is
    // fine. Object 2 names a key that neither file has. Object 3 passes because it repeats the
    // template's words, writes to a label filled by code and sets "#3", which has no words. Object
    // 4 puts words on the nested caption, which has no key.
    write("scenes/s.json", R"({"objects": [
      {"template": "ui/Tile", "set": {"Title@Text.text": "Kenalan"}},
      {"template": "ui/Tile", "set": {"Title@Text.text": "Kenalan", "Title@LocalizedText.key": "b"}},
      {"template": "ui/Tile", "set": {"Title@Text.text": "Janji", "Title@LocalizedText.key": "c"}},
      {"template": "ui/Tile", "set": {"Title@Text.text": "Judul", "Count@Text.text": "Rini", "Caption@Text.text": "#3"}},
      {"template": "ui/Row", "set": {"Tile/Caption@Text.text": "Awal mula"}}]})");
    const std::vector<std::string> findings = game::CheckLocalization(dir);
    fs::remove_all(dir);
    // One finding for object 0, two for object 2 and one for object 4. The assert guards the fixed
    // positions read below.
    ASSERT_EQ(findings.size(), 4u) << ::testing::PrintToString(findings);
    EXPECT_EQ(findings[0], "scenes/s.json: /objects/0/set/Title@Text.text: the label \"Kenalan\" "
                           "keeps the template's key \"a\"; set Title@LocalizedText.key beside it");
    // For the same key the English file is reported before the Indonesian one, and the checks rely
    // on that order.
    EXPECT_EQ(findings[1], "scenes/s.json: /objects/2/set/Title@LocalizedText.key: the key \"c\" "
                           "is missing from localizedText_en.json");
    EXPECT_EQ(findings[2], "scenes/s.json: /objects/2/set/Title@LocalizedText.key: the key \"c\" "
                           "is missing from localizedText_id.json");
    EXPECT_EQ(findings[3].rfind("scenes/s.json: /objects/4/set/Tile~1Caption@Text.text: the label "
                                "\"Awal mula\" has no localization key",
                                0),
              0u);
}

TEST(LocalizationCheckTest, TheShippedContentHasEveryKeyInBothFiles) {
    for (const std::string& finding : game::CheckLocalization(KISAH_CONTENT_DIR)) {
        // Only missing keys fail this test; a finding of another kind, such as a label without a
        // key, is let through. Using EXPECT lists every missing key in one run.
        EXPECT_EQ(finding.find("is missing from"), std::string::npos) << finding;
    }
}

// The content check sees only the labels' keys; the texts the code writes are listed here.
TEST(LocalizationCheckTest, EveryTextTheCodeWritesHasAnEnglishFormAndTheSameIndonesian) {
    // Returns a file's entries as a map. The parser refuses a key given twice, so no entry is lost
    // on the way. An ASSERT could not be used inside, since on failure it returns without a value.
    auto read = [](const char* name) {
        std::ifstream in(std::filesystem::path(KISAH_CONTENT_DIR) / "streaming" / name);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto table = game::ParseLocalizationFile(name, text);
        EXPECT_TRUE(table.error.empty()) << table.error;
        return std::map<std::string, std::string>(table.items.begin(), table.items.end());
    };
    const auto indonesian = read("localizedText_id.json");
    const auto english = read("localizedText_en.json");
    std::vector<game::CodeText> texts = game::BriefingDescriptions();
    texts.insert(texts.end(), game::SceneChanger::refusals.begin(),
                 game::SceneChanger::refusals.end());
    // Where a class offers only a key, the Indonesian words are spelled out here, and they must
    // match the Indonesian file letter for letter. A new text written by code has to be added to
    // the list by hand to be covered.
    for (const game::CodeText& text :
         {game::UiManager::wearLabel,
          game::UiManager::oneDiamond,
          game::UiManager::diamonds,
          game::FeatureManager::notEnoughDiamondsMessage,
          game::WorldItem::paidEpisodeLabel,
          game::CodeText{game::WorldItem::unlockLabelKey, "Buka: 15 koin"},
          game::WorldItem::tooFarAhead,
          game::WorldItem::tooFewCoins,
          game::WorldItem::cannotUnlock,
          game::ShopDialog::coinAmount,
          game::ShopDialog::diamondAmount,
          game::ShopDialog::purchased,
          game::ShopDialog::tooFewDiamonds,
          game::Purchaser::removeAdPurchased,
          game::EpisodeExtras::shortage,
          game::ButtonRemoveAdDialog::removedMessage,
          game::CodeText{game::ButtonRemoveAdDialog::labelKey, "Hapus iklan"},
          game::ButtonOpenClueDialog::openedMessage,
          game::ButtonOpenClueDialog::confirmTitle,
          game::ButtonOpenClueDialog::confirmQuestion,
          game::ButtonRemoveAdDialog::confirmTitle,
          game::ButtonRemoveAdDialog::confirmQuestion,
          game::EpisodeExtras::priceTag,
          game::CodeText{game::OpenClueDialog::noAnswersKey,
                         "Kunci jawaban episode ini belum tersedia."},
          game::StoryBackKey::leaveTitle,
          game::StoryBackKey::leaveQuestion,
          game::StoryPanels::autoLabel,
          game::StoryPanels::skipLabel,
          game::StoryPanels::skipUnreadLabel,
          game::StoryPanels::nothingReadYet,
          game::StoryPanels::historyTitle,
          game::MainMenuManager::tamperedWarning,
          game::MainMenuManager::lostKeyWarning,
          game::GameOverManager::offlineNotice,
          game::LinkFailureNotice::cannotOpen,
          game::SaveProblemNotice::failingText,
          game::SaveProblemNotice::recoveredText}) {
        texts.push_back(text);
    }
    texts.insert(texts.end(), game::StoryPanels::speedLabels.begin(),
                 game::StoryPanels::speedLabels.end());
    // The store's listings name their titles' keys; the listed title is the Indonesian form.
    std::ifstream in(std::filesystem::path(KISAH_CONTENT_DIR) / "templates" / "GameMaster.json");
    const std::string gameMaster((std::istreambuf_iterator<char>(in)), {});
    engine::Value root;
    engine::JsonError error;
    ASSERT_TRUE(engine::JsonReader::Read(gameMaster, root, error));
    // A deque leaves its elements in place when it grows at the end. A vector could move the
    // strings, and the views already handed to `texts` would then point at freed memory.
    std::deque<std::string> listed; // keeps the views of `texts` alive
    for (const engine::Value& object : root.Find("children")->Items()) {
        const engine::Value* components = object.Find("components");
        if (!components) {
            continue; // a template copy
        }
        for (const engine::Value& component : components->Items()) {
            if (const engine::Value* listings = component.Find("listings")) {
                for (const engine::Value& listing : listings->Items()) {
                    // The key goes in before the title, so once both are added the key is the last
                    // but one and the title is the last.
                    listed.push_back(listing.Find("titleKey")->AsString());
                    listed.push_back(listing.Find("title")->AsString());
                    texts.push_back({listed[listed.size() - 2], listed.back()});
                }
            }
        }
    }
    // Two strings are added per listing, so 18 stands for nine listings. The count also fails if
    // the search above found none, and it must change when a listing is added or removed.
    ASSERT_EQ(listed.size(), 18u) << "every listing names its title's key";
    for (const game::CodeText& text : texts) {
        const std::string key(text.key);
        SCOPED_TRACE(key);
        // The assert ends the test at the first absent key, because the at() calls below would
        // throw for it.
        ASSERT_TRUE(indonesian.contains(key) && english.contains(key));
        EXPECT_EQ(indonesian.at(key), text.indonesian);
        EXPECT_FALSE(english.at(key).empty());
        // Compares two yes-or-no answers: whether each form lacks {0}. A translation that dropped
        // the placeholder would show the player a sentence without its number.
        EXPECT_EQ(english.at(key).find("{0}") == std::string::npos,
                  text.indonesian.find("{0}") == std::string::npos)
            << "both forms fill in the number, or neither";
    }
}
