#pragma once
// Who may speak in the stories and with which pictures: content/cast.json, made from the cast
// table of docs/episodes.md. `kisah --check` reads it and warns of a speaker missing from it
// and of a line shown with another speaker's picture.
//   {"speakers": {"Rini": {"pictures": ["characters/rini/*"]}, "Mama": {"pictures": []}}}
// A picture is a sprite name, or a folder followed by "/*" for every sprite in it.

#include "services/story/StoryParser.h"

#include <string>
#include <string_view>
#include <vector>

namespace services::story {

struct CastMember {
    std::string name;
    std::vector<std::string> pictures;

    bool Shows(std::string_view sprite) const;
};

class StoryCast {
public:
    // Reads the cast from the file's JSON; errors (naming `file` and the place) go to
    // `findings`. False when the cast could not be read.
    bool Read(const engine::Value& json, const std::string& file, const StoryEnvironment& env,
              std::vector<Finding>& findings);
    const CastMember* Find(std::string_view name) const;
    // The member one of whose pictures the sprite is; null when it is nobody's.
    const CastMember* OwnerOf(std::string_view sprite) const;
    const std::vector<CastMember>& Members() const { return members; }

private:
    std::vector<CastMember> members;
};

} // namespace services::story
