#pragma once
// The window lays labels out by the engine's rules (engine/ui/TextLayout.h), so the lines it
// draws are the lines the game measures.

#include "engine/ui/TextLayout.h"

namespace backend {

using engine::BlockTop;
using engine::LineLeft;
using engine::MeasureText;
using engine::TextLine;
using engine::WrapText;

} // namespace backend
