/*
 * Loads the table of speakers from JSON and answers which speaker a name or a sprite belongs to.
 * Read replaces the members and gathers its errors as findings, going on after a bad entry so that
 * one pass shows them all. Find and OwnerOf then search the members in order and return pointers
 * into the list, which hold only until the next Read.
 */
#include "services/story/StoryCast.h"

#include "engine/JsonReader.h"

namespace services::story {

bool CastMember::Shows(std::string_view sprite) const {
    for (const std::string& picture : pictures) {
        if (picture.size() >= 2 && picture.ends_with("/*")) {
            const std::string_view folder(picture.data(), picture.size() - 1); // keeps the '/'
            if (sprite.starts_with(folder)) {
                return true;
            }
        } else if (picture == sprite) {
            return true;
        }
    }
    return false;
}

// Even when the result is false, the members hold every speaker of the right shape, less the
// pictures that were refused.
bool StoryCast::Read(const engine::Value& json, const std::string& file,
                     const StoryEnvironment& env, std::vector<Finding>& findings) {
    members.clear();
    // The list may already hold findings of other files, so success is judged by whether it grew.
    const std::size_t before = findings.size();
    auto error = [&](const std::string& pointer, const std::string& why) {
        findings.push_back(Finding{Finding::Level::Error, file + ": " + pointer + ": " + why});
    };
    const engine::Value* speakers = json.IsObject() ? json.Find("speakers") : nullptr;
    if (!speakers || !speakers->IsObject()) {
        error("/speakers", "expected an object of speakers, each {\"pictures\": [...]}");
        return false;
    }
    for (const auto& [key, v] : json.GetMembers()) {
        if (key != "speakers") {
            std::string pointer = "/";
            engine::JsonReader::AppendPointerToken(pointer, key);
            error(pointer, "unknown field \"" + key + "\"");
        }
    }
    for (const auto& [name, speaker] : speakers->GetMembers()) {
        std::string at = "/speakers/";
        engine::JsonReader::AppendPointerToken(at, name);
        const engine::Value* pictures = speaker.IsObject() ? speaker.Find("pictures") : nullptr;
        // The size test refuses any field besides "pictures"; it comes last because only then is
        // the speaker known to be an object.
        if (name.empty() || !pictures || !pictures->IsArray() || speaker.GetMembers().size() != 1) {
            error(at, "a speaker is {\"pictures\": [sprite or \"folder/*\", ...]}");
            continue;
        }
        CastMember member{name, {}};
        for (std::size_t i = 0; i < pictures->Items().size(); ++i) {
            const engine::Value& picture = pictures->Items()[i];
            const std::string where = at + "/pictures/" + std::to_string(i);
            if (!picture.IsString() || picture.AsString().empty()) {
                // A folder pattern is accepted without asking the environment whether it holds any
                // sprite.
                error(where, "expected a sprite name or \"folder/*\"");
            } else if (!picture.AsString().ends_with("/*") &&
                       !env.SpriteExists(picture.AsString())) {
                error(where, "no sprite \"" + picture.AsString() + "\"");
            } else {
                member.pictures.push_back(picture.AsString());
            }
        }
        members.push_back(std::move(member));
    }
    return findings.size() == before;
}

const CastMember* StoryCast::Find(std::string_view name) const {
    for (const CastMember& member : members) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

// When the pictures of two members overlap, the earlier member owns the sprite.
const CastMember* StoryCast::OwnerOf(std::string_view sprite) const {
    for (const CastMember& member : members) {
        if (member.Shows(sprite)) {
            return &member;
        }
    }
    return nullptr;
}

} // namespace services::story
