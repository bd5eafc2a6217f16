/*
 * Declares the component that holds the ad unit names, the adverts loaded so far and the mobile
 * flag that gates its calls.
 */
#pragma once
// The game's thin service over the advertising layer. Every operation does
// nothing on a non-mobile build; no advert grants anything in the game.
#include <memory>
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/ads/Ads.hpp"

namespace vb {

class AdsManagerMobile : public Component {
public:
    std::string bannerID;
    std::string interstitialID;
    std::string rewardedAdID;
    // Set by ShowBanner, which replaces it, and emptied by DestroyBannerView.
    std::shared_ptr<ads::BannerView> bannerView;
    // Null until a load succeeds; showing does not empty it, so it stays until the next successful
    // load replaces it.
    std::shared_ptr<ads::FullScreenAd> interstitialAd;
    std::shared_ptr<ads::FullScreenAd> rewardedAd;
    // False until OnCreate has read the platform, so calls made earlier do nothing.
    bool isMobile = false;

    void Describe(Fields& f) override {
        f("bannerID", bannerID)("interstitialID", interstitialID)("rewardedAdID", rewardedAdID);
        f.Operation("DestroyBannerView", &AdsManagerMobile::DestroyBannerView)
            .Operation("RequestInterstitial", &AdsManagerMobile::RequestInterstitial)
            .Operation("ShowInterstitialAd", &AdsManagerMobile::ShowInterstitialAd)
            .Operation("RequestRewarded", &AdsManagerMobile::RequestRewarded)
            .Operation("ShowRewardedAd", &AdsManagerMobile::ShowRewardedAd);
    }

    void OnCreate() override;

    void ShowBanner(ads::AdPosition adPosition);
    void DestroyBannerView();
    void RequestInterstitial();
    void ShowInterstitialAd(float delayTimeShowInterstitialAd);
    void RequestRewarded();
    void ShowRewardedAd(float delayTimeShowRewardedAd);

private:
    // The slot names the member the advert goes into, so one method serves both kinds; failed and
    // loaded are read in the later callback and must outlive the call, as string literals do.
    void RequestAd(ads::AdKind kind, const std::string& adUnitId, const char* failed,
                   const char* loaded, std::shared_ptr<ads::FullScreenAd> AdsManagerMobile::*slot);
    Sequence ShowInterstitialAfter(float delay);
    Sequence ShowRewardedAfter(float delay);
};

}  // namespace vb
