/*
 * Registers the image component under its name, with the fields that content can set; drawing and
 * hit testing happen elsewhere.
 */
#include "engine/ui/Image.h"

namespace engine {
namespace {

const auto registration = Register<Image>("Image")
                              .Field("sprite", &Image::sprite)
                              .Field("color", &Image::color)
                              .Field("raycastTarget", &Image::raycastTarget)
                              .Field("preserveAspect", &Image::preserveAspect);

} // namespace
} // namespace engine
