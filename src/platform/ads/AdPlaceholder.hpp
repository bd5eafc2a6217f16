#pragma once
// The look of a placeholder advert: a banner placed at its screen position,
// or a full-screen advert that the player closes.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb::ads {

class AdPlaceholder : public Component {
public:
    void Describe(Fields& f) override {
        f.Operation("SetAdPosition", &AdPlaceholder::SetAdPosition)
            .Operation("Close", &AdPlaceholder::Close);
    }
    // An AdPosition, as a number: moves the banner's rectangle to that edge or corner.
    void SetAdPosition(int position);
    void Close();
};

}  // namespace vb::ads
