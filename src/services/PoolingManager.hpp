#pragma once
// Projectile pools. Each shooter owns its list; the manager fills it once,
// when the shooter starts, and hands out the first inactive object. A
// projectile returns to its pool by deactivating itself. Pools never grow:
// an exhausted pool skips the shot.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class PoolingManager : public Component {
public:
    // The last PoolingManager created (the current scene's).
    static PoolingManager* instance();

    void OnCreate() override;

    // Empties the list, then makes `magazineSize` inactive copies of the
    // template at its own position and rotation, with no parent; at most
    // kMaxPooled (the guns' fields are checked against it where they are read).
    static constexpr int kMaxPooled = 256;
    void ObjectPooling(std::vector<Ref<GameObject>>& pooledBullets, const TemplateRef& projectile,
                       int magazineSize);
    // The first object of the list that is not active in the scene, or nullptr.
    GameObject* GetPooledObjects(const std::vector<Ref<GameObject>>& pooledBullets) const;
};

}  // namespace vb
