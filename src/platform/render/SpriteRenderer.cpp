#include "platform/render/SpriteRenderer.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(SpriteRenderer);

}  // namespace vb
