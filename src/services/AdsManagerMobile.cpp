/*
 * Asks the ad network for banners and full-screen adverts on the mobile build, and shows the
 * full-screen ones after a delay. OnCreate settles isMobile, the gate that the public calls test,
 * and starts the network. The two Request methods share RequestAd, whose callback fills the
 * matching slot once a load succeeds; the matching Show methods wait, then look at that slot, so a
 * request has to come first.
 */
#include "services/AdsManagerMobile.hpp"

#include <charconv>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "services/GameManager.hpp"

namespace vb {

VB_COMPONENT(AdsManagerMobile);

namespace {
ads::AdNetwork& Network() { return ads::Ads::Get().Network(); }
}  // namespace

void AdsManagerMobile::OnCreate() {
    // Read once and kept, so the platform manager must have settled its flags before this runs.
    isMobile = GameManager::Instance()->ChangePlatformManager()->IsMobile();
    if (!isMobile) return;
    Network().Initialize([](const ads::InitializationStatus& status) {
        Log::Info("Status de inicialização do AdMob: " + status.ToString());
    });
}

void AdsManagerMobile::ShowBanner(ads::AdPosition adPosition) {
    if (!isMobile) return;
    // A banner shown before stays where it is: only the last one is kept here.
    bannerView = Network().CreateBanner(bannerID, adPosition);
    bannerView->LoadAd(ads::AdRequest{});
}

void AdsManagerMobile::DestroyBannerView() {
    if (!bannerView || !isMobile) return;
    Log::Info("Destruindo a visualização do banner.");
    // Destroyed before the pointer is let go, as DestroyBannerView can reach the banner only
    // through bannerView.
    bannerView->Destroy();
    bannerView = nullptr;
}

void AdsManagerMobile::RequestAd(ads::AdKind kind, const std::string& adUnitId,
                                 const char* failed, const char* loaded,
                                 std::shared_ptr<ads::FullScreenAd> AdsManagerMobile::*slot) {
    // The load may finish after this component is gone, so the callback holds a Ref and tests it
    // before it writes to the slot.
    Ref<AdsManagerMobile> self = this;
    Network().Load(kind, adUnitId, ads::AdRequest{},
                   [=](std::shared_ptr<ads::FullScreenAd> ad, std::optional<ads::AdError> error) {
                       if (!ad || error) {
                           // An advert that is missing without an error logs the prefix alone.
                           Log::Info(failed + (error ? error->ToString() : std::string()));
                           return;
                       }
                       const auto info = ad->GetResponseInfo();
                       Log::Info(loaded + (info ? info->ToString() : std::string()));
                       // A failed load leaves the advert stored before in place.
                       if (self) (*self).*slot = std::move(ad);
                   });
}

void AdsManagerMobile::RequestInterstitial() {
    if (!isMobile) return;
    RequestAd(ads::AdKind::Interstitial, interstitialID,
              "Falha ao carregar o anúncio intersticial com erro: ",
              "Anúncio intersticial carregado com resposta: ", &AdsManagerMobile::interstitialAd);
}

void AdsManagerMobile::ShowInterstitialAd(float delayTimeShowInterstitialAd) {
    if (!isMobile) return;
    StartSequence(ShowInterstitialAfter(delayTimeShowInterstitialAd));
}

Sequence AdsManagerMobile::ShowInterstitialAfter(float delay) {
    co_await Wait::Seconds(delay);
    // Tested after the wait, so an advert that arrives during the delay is still shown, and with
    // none the call passes silently.
    if (interstitialAd) interstitialAd->Show();
}

void AdsManagerMobile::RequestRewarded() {
    if (!isMobile) return;
    RequestAd(ads::AdKind::Rewarded, rewardedAdID,
              "Falha ao carregar o anúncio recompensado com erro: ",
              "Anúncio recompensado carregado com resposta: ", &AdsManagerMobile::rewardedAd);
}

void AdsManagerMobile::ShowRewardedAd(float delayTimeShowRewardedAd) {
    if (!isMobile) return;
    StartSequence(ShowRewardedAfter(delayTimeShowRewardedAd));
}

Sequence AdsManagerMobile::ShowRewardedAfter(float delay) {
    co_await Wait::Seconds(delay);
    // Checked at the moment of showing, as an advert loaded earlier may no longer be showable.
    if (!rewardedAd || !rewardedAd->CanShowAd()) co_return;
    rewardedAd->Show([](const ads::Reward& reward) {
        // The shortest text that reads back as the same number: 1234567, 2.5.
        char amount[32];
        // to_chars writes no closing zero, so the text is bounded by the end pointer it returns.
        const auto end = std::to_chars(amount, amount + sizeof amount, reward.Amount).ptr;
        Log::Info("Anúncio recompensado recompensou o usuário. Tipo: " + reward.Type +
                  ", quantia: " + std::string(amount, end) + ".");
    });
}

}  // namespace vb
