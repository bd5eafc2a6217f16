#pragma once
// The front end's scenes as the game runs them: the persistent services in
// place, a save folder of the test's own, a scene loaded by name.
#include <memory>
#include <stdexcept>
#include <string>

#include "ServicesWorld.hpp"
#include "frontend/MenuController.hpp"
#include "platform/SceneFile.hpp"
#include "platform/ads/Ads.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace vb::test {

// Counts interstitial loads and shows; every load succeeds at once.
class CountingNetwork : public ads::AdNetwork {
  public:
    struct Counts {
        int loads = 0, shows = 0;
    };
    explicit CountingNetwork(std::shared_ptr<Counts> counts) : counts_(std::move(counts)) {}
    void Initialize(std::function<void(const ads::InitializationStatus&)> done) override {
        done(ads::InitializationStatus{true});
    }
    std::shared_ptr<ads::BannerView> CreateBanner(const std::string&, ads::AdPosition) override {
        return nullptr;
    }
    void Load(ads::AdKind, const std::string&, const ads::AdRequest&,
              ads::LoadCallback done) override {
        ++counts_->loads;
        done(std::make_shared<Ad>(counts_), std::nullopt);
    }

  private:
    struct Ad : ads::FullScreenAd {
        explicit Ad(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
        std::shared_ptr<Counts> counts;
        std::optional<ads::ResponseInfo> GetResponseInfo() const override { return std::nullopt; }
        bool CanShowAd() const override { return true; }
        void Show(std::function<void(const ads::Reward&)>) override { ++counts->shows; }
    };
    std::shared_ptr<Counts> counts_;
};

class FrontEnd : public ::testing::Test {
  protected:
    // `prepare` edits the save before the scene wakes, as an earlier run would have left it.
    template <class F>
    void Start(const std::string& scene, bool mobile, F&& prepare) {
        world.reset();
        world = std::make_unique<ServicesWorld>("frontend", mobile);
        ads = std::make_shared<CountingNetwork::Counts>();
        ads::Ads::Get().SetNetwork(std::make_unique<CountingNetwork>(ads));
        prepare(world->Save());
        // The services settle before the scene comes, as the splash scene lets them: the
        // localisation is ready after the first frame and the saved language selected in the
        // next.
        Step(2);
        world->w.engine.LoadSceneNow(scene);
        Step();
    }
    void Start(const std::string& scene, bool mobile = false) {
        Start(scene, mobile, [](SaveData&) {});
    }

    void Step(int frames = 1) { world->w.Step(frames); }
    void Seconds(double s) { world->w.StepSeconds(s); }
    void Click(Key key) {
        world->w.Press(key);
        Step();
        world->w.Release(key);
        Step();
    }

    GameObject& Find(const std::string& path) {
        GameObject* o = world->w.engine.ActiveScene().FindPath(path);
        if (!o) throw std::runtime_error("no " + path + " in " + Scenes::ActiveName());
        return *o;
    }
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error(path + " lacks the component");
        return *c;
    }
    MenuController& Controller() { return Get<MenuController>("MenuController"); }
    SaveData& Save() { return world->Save(); }
    AudioManager& Audio() { return world->Audio(); }

    // The sounds started since `from` (an index into the played list).
    std::vector<std::string> SoundsSince(std::size_t from) {
        const auto& played = world->w.engine.GetSystem<AudioSystem>().PlayedSounds();
        std::vector<std::string> out;
        for (std::size_t i = from; i < played.size(); ++i) out.push_back(played[i].clip);
        return out;
    }
    std::size_t SoundCount() {
        return world->w.engine.GetSystem<AudioSystem>().PlayedSounds().size();
    }

    std::unique_ptr<ServicesWorld> world;
    std::shared_ptr<CountingNetwork::Counts> ads;
};

}  // namespace vb::test
