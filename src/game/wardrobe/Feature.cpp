/*
 * Keeps a part's sprites, index and image in step. An owner changes currIndex and calls
 * UpdateFeature, which reloads the sprites by ID, brings the index into range and shows the
 * result.
 */
#include "game/wardrobe/Feature.h"

#include "engine/Log.h"
#include "engine/Reflection.h"
#include "game/wardrobe/WardrobeParts.h"

namespace game {
namespace {

const auto registration = engine::Register<Feature>("Feature")
                              .Field("ID", &Feature::ID)
                              .Field("currIndex", &Feature::currIndex)
                              .Field("choices", &Feature::choices)
                              .Field("renderer", &Feature::renderer);

} // namespace

Feature::Feature(std::string partName, engine::Image* image) : ID(std::move(partName)) {
    renderer = image;
    // Comes last because the refresh reads both the name and the image.
    UpdateFeature();
}

void Feature::UpdateFeature() {
    choices = engine::Resources::LoadAllSprites(WardrobeParts::ChoiceFolder(ID));
    if (choices.empty() || !renderer) {
        // Logged once per object, as each step through the choices refreshes again. The early
        // return leaves currIndex unwrapped.
        if (!reported) {
            reported = true;
            engine::Log::Error(
                "Wardrobe: part \"" + ID + "\" " +
                (choices.empty() ? "has no sprites under " + WardrobeParts::ChoiceFolder(ID) + "/"
                                 : std::string("has no child object with an image")) +
                "; it shows nothing");
        }
        return;
    }
    const int count = static_cast<int>(choices.size());
    // With 4 sprites, -1 becomes 3 and 4 becomes 0.
    if (currIndex < 0) {
        currIndex = count - 1;
    }
    if (currIndex >= count) {
        currIndex = 0;
    }
    renderer->SetSprite(choices[static_cast<std::size_t>(currIndex)]);
}

const engine::Sprite* Feature::ShownSprite() const {
    // currIndex is public and may have changed since the last refresh, so its range is checked
    // again.
    if (!renderer || currIndex < 0 || currIndex >= static_cast<int>(choices.size())) {
        return nullptr;
    }
    return choices[static_cast<std::size_t>(currIndex)];
}

} // namespace game
