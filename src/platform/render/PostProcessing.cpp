/*
 * Registers the post-processing component; its fields are described in the header.
 */
#include "platform/render/PostProcessing.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(PostProcessing);

}  // namespace vb
