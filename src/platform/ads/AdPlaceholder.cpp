/*
 * Places a placeholder advert's banner on the screen and removes the advert when it is closed,
 * both as operations that can be called by name.
 */
#include "platform/ads/AdPlaceholder.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/Ads.hpp"
#include "platform/ui/RectTransform.hpp"

namespace vb::ads {

VB_COMPONENT(AdPlaceholder);

void AdPlaceholder::SetAdPosition(int position) {
    // The banner is the first rectangle below the placeholder's canvas.
    RectTransform* rect = gameObject().GetComponentInChildren<RectTransform>(true);
    if (!rect) return;
    // Stays in use for Center and for a number that matches no AdPosition.
    Vec2 corner{0.5f, 0.5f};
    switch (static_cast<AdPosition>(position)) {
        case AdPosition::Top: corner = {0.5f, 1}; break;
        case AdPosition::Bottom: corner = {0.5f, 0}; break;
        case AdPosition::TopLeft: corner = {0, 1}; break;
        case AdPosition::TopRight: corner = {1, 1}; break;
        case AdPosition::BottomLeft: corner = {0, 0}; break;
        case AdPosition::BottomRight: corner = {1, 0}; break;
        case AdPosition::Center: break;
    }
    // With both anchors and the pivot on one point and no offset, Top puts the banner's top centre
    // on its parent's top centre.
    rect->anchorMin = rect->anchorMax = rect->pivot = corner;
    rect->anchoredPosition = {};
}

void AdPlaceholder::Close() { Destroy(gameObject()); }

}  // namespace vb::ads
