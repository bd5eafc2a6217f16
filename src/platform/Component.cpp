/*
 * Connects a component to the engine that owns its lists and its timed work. Sequences and
 * scheduled calls are passed to the engine's scheduler with this component as their owner, and the
 * destructor takes the component out of the lists the engine walks. A table keyed by class records
 * which frame hooks each class needs.
 */
#include "platform/Component.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/SequenceScheduler.hpp"

#include <unordered_map>

namespace vb {
namespace {
std::unordered_map<std::type_index, std::uint8_t>& HookTable() {
    static std::unordered_map<std::type_index, std::uint8_t> table;
    return table;
}
}  // namespace

bool Component::NoteFrameHooks(std::type_index type, std::uint8_t hooks) {
    HookTable()[type] = hooks;
    return true;
}

std::uint8_t Component::FrameHooksOf(const Component& component) {
    const auto& table = HookTable();
    // typeid looks at the object's real class, not at Component; a class not in the table gets
    // every hook.
    const auto it = table.find(typeid(component));
    return it == table.end() ? std::uint8_t{kAllFrameHooks} : it->second;
}

Component::~Component() {
    if (!owner_) return;
    Engine& engine = owner_->engine();
    auto& list = engine.components_;
    if (order_ < list.size() && list[order_] == this) {
        // The slot is emptied, not erased, because erasing would shift the others and make their
        // stored order_ wrong.
        list[order_] = nullptr;
        ++engine.removedComponents_;
    }
    for (int hook = 0; hook < 3; ++hook) {
        auto& listed = engine.hookLists_[hook];
        // Emptied in the same way, so the places other components remember still hold.
        if (hookPlaces_[hook] < listed.size() && listed[hookPlaces_[hook]] == this)
            listed[hookPlaces_[hook]] = nullptr;
    }
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again stops here and causes no live update.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->engine().UpdateLive(*this);
}

std::string_view Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return owner_->engine().sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    if (handle) owner_->engine().sequences().Stop(handle.Id());
    // Clearing the caller's handle makes a second stop harmless.
    handle = {};
}

void Component::StopAllSequences() { owner_->engine().sequences().StopAll(*this); }

void Component::Schedule(OperationKey key, std::function<void()> call, float delay, float period) {
    owner_->engine().sequences().Schedule(*this, key, std::move(call), delay, period);
}

void Component::Cancel(const OperationKey& key, bool onlyThisKey) {
    // A null key asks for all of this component's scheduled calls to be cancelled.
    owner_->engine().sequences().Cancel(*this, onlyThisKey ? &key : nullptr);
}

bool Component::IsScheduled(const OperationKey& key) const {
    return owner_->engine().sequences().Scheduled(*this, key);
}

}  // namespace vb
