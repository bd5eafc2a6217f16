/*
 * Keeps process-wide tables that tie component classes to names and factories, and answers lookups
 * by name or by type. Entries stay in registration order, which the name search and the name
 * listing both follow. A class without a registered name gets one from its C++ type name, worked
 * out once and then cached.
 */
#include "platform/ComponentRegistry.hpp"

#include <cxxabi.h>

#include <map>
#include <set>

#include "platform/Component.hpp"

namespace vb {
namespace {
struct Tables {
    std::vector<ComponentRegistry::Entry> entries;
    std::map<std::type_index, std::string> names;
    std::map<std::type_index, std::string> demangled;
    std::set<std::type_index> unique;
};
Tables& T() {
    static Tables tables;
    return tables;
}
}  // namespace

bool ComponentRegistry::Add(std::string name, std::type_index type, Factory make) {
    T().names[type] = name;
    T().entries.push_back(Entry{std::move(name), type, std::move(make)});
    return true;
}

bool ComponentRegistry::MarkUniqueInScene(std::type_index type) {
    T().unique.insert(type);
    return true;
}

bool ComponentRegistry::IsUniqueInScene(std::type_index type) { return T().unique.count(type) != 0; }

// The pointer leads into a vector, so a later Add may invalidate it. With duplicate names the
// earliest registration is found.
const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    for (const Entry& e : T().entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::string_view ComponentRegistry::NameOf(const Component& component) {
    const std::type_index type = typeid(component);
    if (auto it = T().names.find(type); it != T().names.end()) return it->second;
    // Map nodes stay put, so views of cached names outlive later insertions. For a new type the
    // empty string is filled in below.
    auto [it, fresh] = T().demangled.try_emplace(type);
    if (fresh) {
        int status = 0;
        char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && raw ? raw : type.name();
        std::free(raw);
        if (name.rfind("vb::", 0) == 0) name.erase(0, 4);
        it->second = std::move(name);
    }
    return it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const Entry& e : T().entries) out.push_back(e.name);
    return out;
}

}  // namespace vb
