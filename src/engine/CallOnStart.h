#pragma once

#include "engine/Binding.h"
#include "engine/Component.h"

#include <vector>

namespace engine {

// Makes bound calls when its object starts, with the same binding form as a button's click,
// so content can make such calls without new code:
//   {"type": "CallOnStart", "calls": [{"call": "Type.Operation", "args": [...]}]}
class CallOnStart : public Component {
public:
    std::vector<Binding> calls;

    void Start() override;
};

} // namespace engine
