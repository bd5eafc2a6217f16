#pragma once
// A JSON picture of the running game: every object (name, path, tag, layer,
// active flags, position, rotation) with every component's described
// fields, and the sounds started during the run (frame, source, clip; the
// oldest are dropped past a long run's worth, and counted). Tests and bug
// reports read it.
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"

namespace vb {

Json DumpObject(GameObject& object);
Json DumpComponent(Component& component);
Json DumpSounds(Engine& engine);
Json DumpWorld(Engine& engine);

}  // namespace vb
