#pragma once
// The pictures a scene shows as it opens, read from its blueprint alone: the "sprite" fields
// of the enabled components of its active objects (a template's copy is left out: what it
// shows at once is not known before it is built). A guess made before anything is built,
// used only to decode those pictures early; the first frame decodes whatever else it draws.

#include "engine/Blueprints.h"

#include <filesystem>
#include <vector>

namespace engine {

// The picture files, each once, in the order the scene names them. Needs the asset index.
std::vector<std::filesystem::path> PicturesShownAtOpen(const SceneBlueprint& scene);

} // namespace engine
