#pragma once
// A coin lying in the level or dropped by an enemy: the player touching it
// adds `priceCoin` to the wallet, saved at once. Taken coins are not
// remembered; a level loaded again has all its placed coins back.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class Coin : public Component {
  public:
    int priceCoin = 1;
    Ref<AudioSource> _audioSourceCoin;

    void Describe(Fields& f) override {
        f("priceCoin", priceCoin)("_audioSourceCoin", _audioSourceCoin);
    }
    void OnStart() override;
    void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace vb
