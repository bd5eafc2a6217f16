#pragma once
// A JSON picture of the running game: every object (name, path, tag, layer,
// active flags, position, rotation) with every component's described
// fields. Tests and bug reports read it.
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"

namespace vb {

Json DumpObject(GameObject& object);
Json DumpComponent(Component& component);
Json DumpWorld(Engine& engine);

}  // namespace vb
