#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace game {

// Gives the text label on its object the English text of `key` when the interface language
// is English. It remembers the authored (Indonesian) text, so a switch of language while it
// is on screen applies at once, in both directions.
class LocalizedText : public engine::Component {
public:
    std::string key;

    void Start() override;
    // Applies the saved language to the label now.
    void Apply();
    // A label whose text is a format (the reward notice's "{0}") gets its values filled in
    // after the language has chosen the text, at every later switch. The label's present
    // text is the caller's to fill: it may have been written since the language was applied.
    void SetFormatter(std::function<std::string(const std::string&)> formatter);

private:
    void KeepAuthored(const engine::Text& label);
    void Show(const std::string& text);

    std::function<std::string(const std::string&)> format;
    bool authoredKept = false;
    std::string authored;
    engine::Connection languageChanged;
};

} // namespace game
