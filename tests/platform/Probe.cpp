/*
 * Registers the test components Probe and Linker with the component registry.
 */
#include "platform/Probe.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb::test {
VB_COMPONENT(Probe);
}  // namespace vb::test

#include "platform/Linker.hpp"

namespace vb::test {
VB_COMPONENT(Linker);
}  // namespace vb::test
