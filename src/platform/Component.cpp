#include "platform/Component.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/SequenceScheduler.hpp"

namespace vb {

Component::~Component() {
    if (!owner_) return;
    auto& list = owner_->engine().components_;
    if (order_ < list.size() && list[order_] == this) {
        list[order_] = nullptr;
        ++owner_->engine().removedComponents_;
    }
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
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
    handle = {};
}

void Component::StopAllSequences() { owner_->engine().sequences().StopAll(*this); }

void Component::Schedule(OperationKey key, std::function<void()> call, float delay, float period) {
    owner_->engine().sequences().Schedule(*this, key, std::move(call), delay, period);
}

void Component::Cancel(const OperationKey& key, bool onlyThisKey) {
    owner_->engine().sequences().Cancel(*this, onlyThisKey ? &key : nullptr);
}

bool Component::IsScheduled(const OperationKey& key) const {
    return owner_->engine().sequences().Scheduled(*this, key);
}

}  // namespace vb
