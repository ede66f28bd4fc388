/*
 * A named scene record that solely owns its root objects; destroying it needs Object complete.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    std::vector<std::unique_ptr<Object>> roots;
};

enum class LoadSceneMode { Single };

} // namespace engine
