/*
 * Fills a shooter's list with inactive copies of a template, then lends them out by looking for
 * one that is inactive. No other record of use is kept: an object's active state is the whole
 * bookkeeping.
 */
#include "services/PoolingManager.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/SceneFile.hpp"

namespace vb {

VB_COMPONENT(PoolingManager);
VB_UNIQUE_IN_SCENE(PoolingManager);

namespace {
// The running engine's newest manager.
struct LivePoolingManager {
    Ref<PoolingManager> instance;
};

Ref<PoolingManager>& Instance() {
    return Engine::Current().Kept<LivePoolingManager>().instance;
}
}  // namespace

PoolingManager* PoolingManager::instance() {
    return Engine::CurrentOrNull() ? Instance().Get() : nullptr;
}

void PoolingManager::OnCreate() { Instance() = this; }

void PoolingManager::ObjectPooling(std::vector<Ref<GameObject>>& pooledBullets,
                                   const TemplateRef& projectile, int magazineSize) {
    pooledBullets.clear();
    if (magazineSize > kMaxPooled) {
        Log::Warning("PoolingManager: a pool of " + std::to_string(magazineSize) + " copies of \"" +
                     projectile.name + "\" is cut to " + std::to_string(kMaxPooled));
        magazineSize = kMaxPooled;
    }
    // A size of zero or less makes no copies and leaves the list empty.
    for (int i = 0; i < magazineSize; ++i) {
        GameObject& copy = Instantiate(projectile);
        copy.SetActive(false);
        pooledBullets.emplace_back(&copy);
    }
}

GameObject* PoolingManager::GetPooledObjects(
    const std::vector<Ref<GameObject>>& pooledBullets) const {
    // Nothing marks the returned object as taken: until the caller activates it, a second call
    // gives the same one. Empty references are passed over.
    for (const Ref<GameObject>& bullet : pooledBullets)
        if (GameObject* o = bullet.Get(); o && !o->ActiveInHierarchy()) return o;
    return nullptr;
}

}  // namespace vb
