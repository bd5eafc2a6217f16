/*
 * Drives the advert manager against an in-memory network that counts each call and holds every
 * load open until a test ends it. One fixture, parameterised by a bool, serves two suites: false
 * builds a PC world, where the network and the log must stay untouched, and true a mobile one,
 * where requests, shows and log lines are checked. The fixture installs the log sink and the fake
 * network before it creates the manager, so whatever the manager does on creation is already
 * recorded. Shows are delayed, so tests step the world before they look at an advert's counter.
 */
#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "services/AdsManagerMobile.hpp"
#include "platform/Log.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {
namespace {

// Records every call; loads end when the test says so.
class FakeNetwork : public ads::AdNetwork {
  public:
    struct FakeAd : ads::FullScreenAd {
        int shows = 0;
        // Not const, so a test can change the amount after the load has ended and before the show.
        ads::Reward reward{"coins", 5};
        std::optional<ads::ResponseInfo> GetResponseInfo() const override {
            return ads::ResponseInfo{"r-1", "fake"};
        }
        bool CanShowAd() const override { return true; }
        void Show(std::function<void(const ads::Reward&)> onReward) override {
            ++shows;
            // The reward is handed over before Show returns; an empty callback means nobody wants
            // one.
            if (onReward) onReward(reward);
        }
    };
    struct FakeBanner : ads::BannerView {
        ads::AdPosition position;
        bool loaded = false, destroyed = false;
        void LoadAd(const ads::AdRequest&) override { loaded = true; }
        void Destroy() override { destroyed = true; }
        bool IsDestroyed() const override { return destroyed; }
    };

    int calls = 0;
    // Shared with the manager, so a banner can still be inspected after the manager has let go of
    // it.
    std::vector<std::shared_ptr<FakeBanner>> banners;
    // Loads still pending, oldest first; Finish takes them from the front.
    std::vector<ads::LoadCallback> loads;

    void Initialize(std::function<void(const ads::InitializationStatus&)> done) override {
        ++calls;
        // Completion is reported before Initialize returns, so no step is needed to see its log
        // line.
        done(ads::InitializationStatus{true});
    }
    std::shared_ptr<ads::BannerView> CreateBanner(const std::string&, ads::AdPosition p) override {
        ++calls;
        banners.push_back(std::make_shared<FakeBanner>());
        banners.back()->position = p;
        return banners.back();
    }
    void Load(ads::AdKind, const std::string&, const ads::AdRequest&,
              ads::LoadCallback done) override {
        ++calls;
        loads.push_back(std::move(done));
    }
    std::shared_ptr<FakeAd> Succeed() {
        auto ad = std::make_shared<FakeAd>();
        Finish(ad, std::nullopt);
        return ad;
    }
    // Ends the oldest pending load. One must be pending, since front() of an empty vector is
    // undefined. The callback leaves the list before it runs, so it may start another load without
    // disturbing the entry being finished.
    void Finish(std::shared_ptr<ads::FullScreenAd> ad, std::optional<ads::AdError> error) {
        auto done = std::move(loads.front());
        loads.erase(loads.begin());
        done(std::move(ad), std::move(error));
    }
};

class Ads : public ::testing::TestWithParam<bool> {
  protected:
    explicit Ads(bool mobile = GetParam()) : w(1, mobile) {
        SaveSystem::SetSaveFolder(TestFolder("ads"));
        // The lambda reads `previous` only when a line arrives, after SetSink has returned the old
        // sink into it.
        previous = vb::Log::SetSink([this](LogLevel level, std::string_view line) {
            log.emplace_back(line);
            previous(level, line);  // errors still count against the test
        });
        auto fake = std::make_unique<FakeNetwork>();
        // Ownership goes to Ads on the next line; this raw pointer is how the tests reach the fake
        // afterwards.
        network = fake.get();
        ads::Ads::Get().SetNetwork(std::move(fake));
        GameObject& gm = w.Make("GameManager");
        gm.AddComponent<GameManager>()._changePlatformManager =
            &gm.AddComponent<ChangePlatformManager>();
        // Comes last: the network, the log and the platform manager must be in place when this
        // component is created.
        manager = &w.Make("Ads").AddComponent<AdsManagerMobile>();
    }
    ~Ads() override {
        // The sink captures `this`, so it has to be replaced before the log it writes to is
        // destroyed.
        vb::Log::SetSink(previous);
        SaveSystem::SetSaveFolder({});
    }

    std::vector<std::string> log;
    vb::Log::Sink previous;
    TestWorld w;
    FakeNetwork* network = nullptr;
    AdsManagerMobile* manager = nullptr;
};

using AdsOnPc = Ads;
using AdsOnMobile = Ads;

TEST_P(AdsOnPc, NoOperationReachesTheNetworkOrTheLog) {
    manager->ShowBanner(ads::AdPosition::BottomRight);
    manager->DestroyBannerView();
    manager->RequestInterstitial();
    manager->ShowInterstitialAd(0);
    manager->RequestRewarded();
    manager->ShowRewardedAd(0);
    // Gives a delayed show the frames it would need to reach the network before the count is
    // taken.
    w.Step(5);
    // The count includes Initialize, so on PC even the start-up call must not happen.
    EXPECT_EQ(network->calls, 0);
    EXPECT_TRUE(log.empty());
}
INSTANTIATE_TEST_SUITE_P(Pc, AdsOnPc, ::testing::Values(false));

TEST_P(AdsOnMobile, InitialisationIsLogged) {
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Status de inicialização do AdMob: Ready");
}

TEST_P(AdsOnMobile, TwoBannersAndOnlyTheLastIsDestroyed) {
    manager->ShowBanner(ads::AdPosition::BottomRight);
    manager->ShowBanner(ads::AdPosition::BottomRight);
    ASSERT_EQ(network->banners.size(), 2u);
    EXPECT_TRUE(network->banners[1]->loaded);
    // Drops the lines from start-up and from showing, so the comparison below sees the destroy
    // line alone.
    log.clear();
    manager->DestroyBannerView();
    manager->DestroyBannerView();  // nothing stored any more: no second line
    EXPECT_FALSE(network->banners[0]->destroyed);
    EXPECT_TRUE(network->banners[1]->destroyed);
    EXPECT_EQ(log, (std::vector<std::string>{"Destruindo a visualização do banner."}));
}

TEST_P(AdsOnMobile, AShowBeforeTheLoadEndsShowsNothingAndFailuresKeepTheOldAdvert) {
    manager->RequestInterstitial();
    // The load is still pending, so there is no advert when this show comes due during the two
    // steps. The advert that arrives afterwards must not be shown late.
    manager->ShowInterstitialAd(0);
    w.Step(2);
    auto first = network->Succeed();
    EXPECT_EQ(first->shows, 0);  // the show came first
    EXPECT_EQ(log.back(),
              "Anúncio intersticial carregado com resposta: ResponseId: r-1, Adapter: fake");

    manager->RequestInterstitial();
    network->Finish(nullptr, ads::AdError{3, "No fill."});
    EXPECT_EQ(log.back(),
              "Falha ao carregar o anúncio intersticial com erro: Code: 3, Message: No fill.");
    manager->ShowInterstitialAd(2.0f);
    // 1.9 s and then 2.1 s in total bracket the 2 s delay from both sides.
    w.StepSeconds(1.9);
    EXPECT_EQ(first->shows, 0);
    w.StepSeconds(0.2);
    EXPECT_EQ(first->shows, 1);  // the one stored earlier
}

TEST_P(AdsOnMobile, ARewardIsOnlyLoggedWithItsAmountAsGiven) {
    const struct {
        // 1234567 catches default stream formatting, whose six digits would give 1.23457e+06; 0.1
        // catches too many digits, such as 0.10000000000000001.
        double amount;
        const char* shown;
    } cases[] = {{5, "5"}, {1234567, "1234567"}, {2.5, "2.5"}, {0.1, "0.1"}, {0, "0"}};
    for (const auto& c : cases) {
        manager->RequestRewarded();
        network->Succeed()->reward.Amount = c.amount;
        manager->ShowRewardedAd(0);
        w.Step(2);
        EXPECT_EQ(log.back(), std::string("Anúncio recompensado recompensou o usuário. Tipo: "
                                          "coins, quantia: ") +
                                  c.shown + ".");
    }
}
INSTANTIATE_TEST_SUITE_P(Mobile, AdsOnMobile, ::testing::Values(true));

}  // namespace
}  // namespace vb::test
