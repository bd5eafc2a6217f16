#pragma once
// The advertising layer: initialisation, banners, interstitial and rewarded
// adverts, shaped after what a mobile advertising SDK offers, behind the
// AdNetwork interface a real SDK could implement.
//
// The network this game ships with is a placeholder: a load succeeds after
// a short delay of real time (or fails, when assets/ads.json or the
// environment variable VAULTBREAK_ADS_FAIL=1 says so, so the failure paths
// can be seen); a shown advert is a full-screen placeholder the player
// closes, and a banner a strip at its screen position. Both are built from
// templates named in assets/ads.json, so they are drawn like any UI.
// Callbacks come from the frame loop (the end of a frame), never from inside
// the caller.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.hpp"

namespace vb::ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

struct ResponseInfo {
    std::string responseId;
    std::string adapter;
    std::string ToString() const { return "ResponseId: " + responseId + ", Adapter: " + adapter; }
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

struct InitializationStatus {
    bool ready = true;
    std::string ToString() const { return ready ? "Ready" : "NotReady"; }
};

// One advert that has loaded: shown once or more, as the network allows.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;
    virtual bool CanShowAd() const = 0;
    // `onReward` is told when a rewarded advert has been watched to the end.
    virtual void Show(std::function<void(const Reward&)> onReward = {}) = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;
    virtual bool IsDestroyed() const = 0;
};

enum class AdKind { Interstitial, Rewarded };

using LoadCallback =
    std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(std::function<void(const InitializationStatus&)> done) = 0;
    // The standard banner size at a screen position.
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId,
                                                     AdPosition position) = 0;
    virtual void Load(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                      LoadCallback done) = 0;
    // Called at the end of every frame with the real time: delivers what is due.
    virtual void Tick(double /*realTime*/) {}
};

// The network this game ships with (see the top of this file).
std::unique_ptr<AdNetwork> MakePlaceholderNetwork();

// The network in use, owned by the engine. Tests may replace it.
class Ads : public System {
public:
    explicit Ads(Engine& engine);
    ~Ads() override;

    AdNetwork& Network() { return *network_; }
    void SetNetwork(std::unique_ptr<AdNetwork> network) { network_ = std::move(network); }

    void EndOfFrame() override;

    static Ads& Get() { return Engine::Current().GetSystem<Ads>(); }

private:
    std::unique_ptr<AdNetwork> network_;
};

}  // namespace vb::ads
