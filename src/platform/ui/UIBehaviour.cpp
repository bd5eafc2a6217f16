/*
 * Finds an element's RectTransform with a component lookup on each call, keeping no pointer.
 */
#include "platform/ui/UIBehaviour.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace vb {

RectTransform* UIBehaviour::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace vb
