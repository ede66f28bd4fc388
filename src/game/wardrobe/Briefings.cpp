/*
 * Maps an episode number to its briefing through a fixed table. BriefingFor searches the table,
 * while BriefingDescriptions lists the texts the entries draw on. Entries share texts, so editing
 * one text can change the briefing of several episodes.
 */
#include "game/wardrobe/Briefings.h"

#include <array>
#include <utility>

namespace game {
namespace {

constexpr CodeText homeAndSchool{
    "wardrobe_briefing_home_school",
    "Ganti outfit lo agar lebih keren. Outfit yang sudah dibeli, bisa dipakai kembali di setiap "
    "episodenya. Pada episode kali ini lo akan menggunakan Outfit Home & School Style, pastikan "
    "lo sudah memakai outfit terbaik lo untuk mendapatkan pengalaman bermain terbaik."};
// Names the same outfits as homeSchoolCasual but leaves out the opening sentences on changing and
// reusing outfits; only world 3 uses it.
constexpr CodeText homeSchoolCasualShort{
    "wardrobe_briefing_home_school_casual_short",
    "Pada episode kali ini lo akan menggunakan Outfit Home, School & Casual Style, pastikan lo "
    "sudah memakai outfit terbaik lo untuk mendapatkan pengalaman bermain terbaik."};
constexpr CodeText homeSchoolCasual{
    "wardrobe_briefing_home_school_casual",
    "Ganti outfit lo agar lebih keren. Outfit yang sudah dibeli, bisa dipakai kembali di setiap "
    "episodenya. Pada episode kali ini lo akan menggunakan Outfit Home, School & Casual Style, "
    "pastikan lo sudah memakai outfit terbaik lo untuk mendapatkan pengalaman bermain terbaik."};
constexpr CodeText schoolUniform{
    "wardrobe_briefing_school_uniform",
    "Karena lo diharuskan memakai seragam sekolah, pada episode kali ini lo akan menggunakan "
    "Outfit School Style dan juga Casual Style, pastikan lo sudah memakai outfit terbaik lo untuk "
    "mendapatkan pengalaman bermain terbaik."};

// The size is written out, so an eighth entry does not compile until the 7 is raised.
constexpr std::array<std::pair<int, Briefing>, 7> briefings{{
    {0, {"Back To School", homeAndSchool}},
    {1, {"The Unexpected", homeAndSchool}},
    {2, {"Goodbye", homeAndSchool}},
    {3, {"Breaking Point", homeSchoolCasualShort}},
    {5, {"Follow Up", homeSchoolCasual}},
    {6, {"The Pursuit", homeSchoolCasual}},
    {44, {"Farewell Trip", schoolUniform}},
}};

} // namespace

// Compares keys instead of indexing, so gaps are fine: 5 gives "Follow Up", while 4 matches
// nothing and gives nullopt.
std::optional<Briefing> BriefingFor(int currentWorld) {
    for (const auto& [world, briefing] : briefings) {
        if (world == currentWorld) {
            return briefing;
        }
    }
    return std::nullopt;
}

// Not derived from the table: a new text has to be added here by hand.
std::vector<CodeText> BriefingDescriptions() {
    return {homeAndSchool, homeSchoolCasualShort, homeSchoolCasual, schoolUniform};
}

} // namespace game
