#pragma once
// The two platform flags; exactly one is true. The scene sets them, and the
// build the game runs as (the --platform flag) has the last word when the
// manager is created, so one executable serves both builds.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class ChangePlatformManager : public Component {
public:
    bool isPC = true;
    bool isMobile = false;

    bool IsPC() const { return isPC; }
    bool IsMobile() const { return isMobile; }

    void Describe(Fields& f) override { f("isPC", isPC)("isMobile", isMobile); }
    void OnCreate() override;
};

}  // namespace vb
