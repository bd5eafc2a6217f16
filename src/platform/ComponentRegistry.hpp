#pragma once
// Component classes by name, for scene files, the dump and bindings.
//
//   VB_COMPONENT(CopController);   // in CopController.cpp, inside namespace vb
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Component.hpp"

namespace vb {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    struct Entry {
        std::string name;
        std::type_index type;
        Factory make;
    };

    static bool Add(std::string name, std::type_index type, Factory make);
    template <class T>
    static bool Add(std::string name) {
        Component::NoteFrameHooks(typeid(T), Component::FrameHooksOf<T>());
        return Add(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
    }
    static const Entry* Find(std::string_view name);
    // The registered name of the component's class (or its C++ name).
    static std::string_view NameOf(const Component& component);
    static std::vector<std::string> Names();

    // Classes of which a scene holds at most one (a level's session controller): a scene file
    // with two is refused.
    static bool MarkUniqueInScene(std::type_index type);
    static bool IsUniqueInScene(std::type_index type);
};

}  // namespace vb

//   VB_UNIQUE_IN_SCENE(GameController);   // after it, for a class a scene holds once
#define VB_UNIQUE_IN_SCENE(Type) \
    static const bool vb_component_unique_##Type = \
        ::vb::ComponentRegistry::MarkUniqueInScene(typeid(Type))

#define VB_COMPONENT(Type) \
    static const bool vb_component_registered_##Type = ::vb::ComponentRegistry::Add<Type>(#Type)
