#pragma once
// One skin of the store, filled in the scene: its own number (its place in
// the store's lists and among a level's player templates), its name (also
// the key its purchase is saved under), its price (0: free) and the stats
// the store shows. isUnlocked is worked out when the store starts.
#include <string>

#include "platform/Fields.hpp"

namespace vb {

struct SkinInformation {
    int selectedSkin = 0;
    std::string name;
    int price = 0;
    int life = 0;
    int munition = 0;
    float rateFire = 0.0f;
    bool isUnlocked = false;

    void Describe(Fields& f) {
        f("selectedSkin", selectedSkin)("name", name)("price", price)("life", life)(
            "munition", munition)("rateFire", rateFire)("isUnlocked", isUnlocked);
        f.Check("price", price >= 0, "a price is 0 or more");
    }
};

}  // namespace vb
