/*
 * Imitates an advertising network by queueing callbacks with a due time and building its adverts
 * from object templates. Each load request reads the settings, puts a callback in the network's
 * queue and returns; Ads ticks the network at the end of a frame, and the callbacks whose real
 * time has come run there. A full-screen load hands its caller an advert or an error, while a
 * banner load tells nobody and just makes the banner appear. Banners keep a plain reference to the
 * network, so they must not load once it is gone.
 */
#include "platform/ads/Ads.hpp"

#include <cstdlib>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/Fields.hpp"
#include "platform/Log.hpp"
#include "platform/SceneFile.hpp"

namespace vb::ads {

VB_SYSTEM(Ads, 70);

namespace {

struct Settings {
    double loadDelay = 0.5;
    bool loadsFail = false;
    std::string bannerTemplate;
    std::string interstitialTemplate;
    std::string rewardedTemplate;
};

// The placeholder network's settings; a file that cannot be used is told once, and the
// network runs on the defaults (no advert template: nothing is drawn).
Settings ReadSettings() {
    Settings s;
    if (Assets::Exists("ads.json")) {
        static bool told = false;
        try {
            const nlohmann::json& j = Assets::ReadJson("ads.json");
            const std::string file = Assets::Path("ads.json").string();
            // A missing key passes and keeps its default. Its null fallback gives ok = false, so
            // the contains test is what lets it through.
            const auto want = [&](const char* key, bool ok, const char* what) {
                if (j.contains(key) && !ok)
                    throw AssetError(file + ": \"" + key + "\" must be " + what);
            };
            // Must come before the keys: value() on anything but an object throws the JSON
            // library's own error, which the catch below does not take.
            if (!j.is_object()) throw AssetError(file + ": the settings are one object");
            want("loadDelay", j.value("loadDelay", nlohmann::json()).is_number(), "a number");
            want("loadsFail", j.value("loadsFail", nlohmann::json()).is_boolean(),
                 "true or false");
            for (const char* key : {"bannerTemplate", "interstitialTemplate", "rewardedTemplate"})
                want(key, j.value(key, nlohmann::json()).is_string(), "a template's name");
            // Filled apart and moved over s only after every check has passed, so one bad key
            // drops the whole file: a valid loadDelay is not used beside a loadsFail of the wrong
            // type.
            Settings read;
            read.loadDelay = j.value("loadDelay", read.loadDelay);
            read.loadsFail = j.value("loadsFail", read.loadsFail);
            read.bannerTemplate = j.value("bannerTemplate", "");
            read.interstitialTemplate = j.value("interstitialTemplate", "");
            read.rewardedTemplate = j.value("rewardedTemplate", "");
            s = std::move(read);
        } catch (const AssetError& e) {
            if (!told) Log::Error(std::string(e.what()) + "; the adverts use their defaults");
            told = true;
        }
    }
    // The environment overrides the file both ways: "0" makes loads succeed even if the file says
    // they fail, other text makes them fail, and an empty variable leaves the file's choice.
    if (const char* fail = std::getenv("VAULTBREAK_ADS_FAIL"); fail && *fail)
        s.loadsFail = std::string(fail) != "0";
    return s;
}

// Builds a placeholder's look, if the assets have one; headless tests may not.
GameObject* Show(const std::string& templ) {
    // Callers must accept null: an advert with nothing to draw still counts as shown and still
    // pays its reward.
    if (templ.empty() || !Assets::Exists("templates/" + templ + ".json")) return nullptr;
    GameObject& o = Instantiate(TemplateRef{templ});
    SurviveSceneChange(o);  // an advert outlives the scene that asked for it
    return &o;
}

// Banners use the network's queue and the network makes banners, so LoadAd is defined after both
// classes.
class PlaceholderNetwork;

class PlaceholderAd final : public FullScreenAd {
public:
    PlaceholderAd(AdKind kind, ResponseInfo info, std::string templ)
        : kind_(kind), info_(std::move(info)), template_(std::move(templ)) {}

    std::optional<ResponseInfo> GetResponseInfo() const override { return info_; }
    bool CanShowAd() const override { return !shown_; }
    void Show(std::function<void(const Reward&)> onReward) override {
        if (shown_) return;  // one show per load, as real networks do
        shown_ = true;
        shown_object_ = ads::Show(template_);
        // A rewarded advert pays when it is watched; the placeholder is watched at once.
        if (kind_ == AdKind::Rewarded && onReward) onReward(Reward{"placeholder", 1});
    }

private:
    AdKind kind_;
    ResponseInfo info_;
    std::string template_;
    bool shown_ = false;
    Ref<GameObject> shown_object_;
};

class PlaceholderBanner final : public BannerView,
                                public std::enable_shared_from_this<PlaceholderBanner> {
public:
    PlaceholderBanner(PlaceholderNetwork& network, AdPosition position)
        : network_(network), position_(position) {}
    void LoadAd(const AdRequest&) override;
    void Destroy() override {
        // Set even when there is no look yet: a load still in the queue checks it and then draws
        // nothing.
        destroyed_ = true;
        if (GameObject* o = look_.Get()) vb::Destroy(*o);
    }
    bool IsDestroyed() const override { return destroyed_; }
    void Appear();

private:
    PlaceholderNetwork& network_;
    AdPosition position_;
    bool destroyed_ = false;
    Ref<GameObject> look_;
};

class PlaceholderNetwork final : public AdNetwork {
public:
    void Initialize(std::function<void(const InitializationStatus&)> done) override {
        // Queued even with no delay, so done runs at the next Tick and not inside this call.
        Later(0.0, [done] { done(InitializationStatus{true}); });
    }
    std::shared_ptr<BannerView> CreateBanner(const std::string&, AdPosition position) override {
        return std::make_shared<PlaceholderBanner>(*this, position);
    }
    void Load(AdKind kind, const std::string& adUnitId, const AdRequest&,
              LoadCallback done) override {
        const Settings settings = ReadSettings();
        // Counted when the load is asked for, so failed loads use up numbers too: if the first
        // fails, the second, for unit "x", gets the id "placeholder-2-x".
        const int serial = ++loads_;
        // Captures copies, since the caller's adUnitId may be gone by the time this runs.
        Later(settings.loadDelay, [=] {
            if (settings.loadsFail) {
                done(nullptr, AdError{3, "No fill (placeholder network set to fail)."});
                return;
            }
            const std::string templ = kind == AdKind::Rewarded ? settings.rewardedTemplate
                                                               : settings.interstitialTemplate;
            done(std::make_shared<PlaceholderAd>(
                     kind, ResponseInfo{"placeholder-" + std::to_string(serial) + "-" + adUnitId,
                                        "PlaceholderAdapter"},
                     templ),
                 std::nullopt);
        });
    }
    void Tick(double realTime) override {
        now_ = realTime;
        // A callback may queue more: take the due ones first.
        std::vector<std::function<void()>> due;
        // Callbacks due together run in the order they were queued, not by due time. The tolerance
        // keeps a rounding error in now_ + delay from costing another frame.
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->first <= now_ + 1e-9) {
                due.push_back(std::move(it->second));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& f : due) f();
    }
    // The delay counts from the last Tick, the only place now_ moves: with now_ at 10.0 and a
    // delay of 0.5, the first Tick at 10.5 or later delivers.
    void Later(double delay, std::function<void()> f) { pending_.emplace_back(now_ + delay, std::move(f)); }

private:
    double now_ = 0;
    int loads_ = 0;
    std::vector<std::pair<double, std::function<void()>>> pending_;
};

// The banner must be owned by a shared_ptr, as CreateBanner makes it, or shared_from_this throws.
void PlaceholderBanner::LoadAd(const AdRequest&) {
    const Settings settings = ReadSettings();
    // A banner dropped before its load ends never appears.
    std::weak_ptr<PlaceholderBanner> weak = shared_from_this();
    network_.Later(settings.loadDelay, [weak, settings] {
        const auto self = weak.lock();
        if (self && !self->destroyed_ && !settings.loadsFail) self->Appear();
    });
}

void PlaceholderBanner::Appear() {
    GameObject* o = ads::Show(ReadSettings().bannerTemplate);
    if (!o) return;
    look_ = o;
    // The position travels as the enum's number, BottomRight as 5.
    SendOperation(*o, "SetAdPosition", static_cast<int>(position_));
}

}  // namespace

std::unique_ptr<AdNetwork> MakePlaceholderNetwork() { return std::make_unique<PlaceholderNetwork>(); }

Ads::Ads(Engine& engine) : System(engine), network_(MakePlaceholderNetwork()) {}
Ads::~Ads() = default;

// Real time runs on while the game clock is stopped, so adverts still load during a pause.
void Ads::EndOfFrame() { network_->Tick(engine_.clock().realTime); }

}  // namespace vb::ads
