#pragma once
// The engine: the frame loop, the scenes and the systems that later layers
// (physics, navigation, animation, drawing) plug in.
//
// One frame, in order (one main thread):
//   1. input is polled (backend, then the input script if one is playing),
//      then each system's InputPolled (bindings, the UI's keyboard use);
//   2. physics steps on the fixed game-time step, as many as the scaled frame
//      time has accumulated (none at time scale 0): OnPhysicsStep of every
//      live component, then each system's PhysicsStep (the world step, then
//      contact and trigger callbacks);
//   3. OnStart of every live component that has not started;
//   4. OnFrame of every live component, in creation order; then each
//      system's Frame (navigation agents);
//   5. timed sequences whose wait is over resume; scheduled calls fire;
//   6. each system's Animate (timeline directors, then animators:
//      transitions, animation moments);
//   7. OnAfterFrame of every live component, then each system's AfterFrame;
//   8. the backend draws;
//   9. end of frame: pending destroys happen, then a pending scene load.
//
// Objects and components made during a frame take part from the next phase
// that reaches them (a component made in OnFrame starts in the next frame).
//
// A scene can be made ready ahead (PrepareScene), while the one before it runs
// (behind a door's fade, during a video): at the end of each frame, before a
// pending load, a few milliseconds go to building its objects (dormant, in a
// scene of their own that nothing finds), then to the systems' steps for it
// (the navigation its mesh, the sound its clips). Its load then only tears
// down the old scene and wakes the new one; a load that comes before all is
// ready does the rest at once. Nothing of the prepared scene runs, is seen or
// is heard before its load, and what it is made of is what a load would make.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/Time.hpp"

namespace vb {

class Engine;
class SequenceScheduler;
struct TemplateRef;

// What a scene prepared ahead still needs: the sound clips it will play (the caller's and
// those its components name) and the systems' steps.
struct ScenePreparation {
    std::vector<std::string> clips;
    std::vector<std::function<bool()>> steps;
};

// A piece of the engine that joins the frame at fixed phases. Systems are
// registered once (VB_SYSTEM) and every engine makes one of each.
class System {
public:
    explicit System(Engine& engine) : engine_(engine) {}
    virtual ~System() = default;
    // Right after input is polled, before anything else of the frame: input
    // bindings and the UI's keyboard use take their keys here.
    virtual void InputPolled() {}
    virtual void PhysicsStep(float /*step*/) {}
    virtual void Frame() {}
    virtual void Animate() {}
    virtual void AfterFrame() {}
    // A scene was built and is about to wake (its tile map is set).
    virtual void SceneBuilt(Scene&) {}
    // A scene prepared ahead was built, dormant: add the steps that make ready what this
    // system needs of it when it loads (each short; a step says true once it is done).
    virtual void MakeReady(Scene&, ScenePreparation&) {}
    virtual void EndOfFrame() {}

protected:
    Engine& engine_;
};

// Window, drawing and sound live behind this; the headless one does nothing.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void PollInput(InputState& input) = 0;
    virtual void Present(Engine& engine) = 0;
    // The drawable area in pixels.
    virtual Vec2 ScreenSize() const = 0;
    virtual bool QuitRequested() const { return false; }
    // Blocks until the next frame may run (vsync, a window without focus)
    // and returns the real time it lasted.
    virtual double NextFrameTime() { return 1.0 / 60.0; }
    // Writes a PNG of the last frame drawn; false when it cannot.
    virtual bool Screenshot(const std::string& /*path*/) { return false; }
    // Called with false when the window loses focus and true when it is back
    // (sound pauses meanwhile); the headless backend never calls it.
    virtual void SetFocusListener(std::function<void(bool focused)> /*listener*/) {}
    // Hands a checked http(s) link to the system's handler (LinkOpener.hpp);
    // false when it cannot be started.
    virtual bool OpenLink(const std::string& url);
};

struct EngineConfig {
    std::uint64_t seed = 0;
    bool isMobile = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that runs now: the one whose frame or load runs, else the
    // newest one still alive.
    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame that lasted the given real time.
    void Frame(double unscaledSeconds);

    Clock& clock() { return clock_; }
    InputState& input() { return input_; }
    const EngineConfig& config() const { return config_; }
    std::mt19937_64& random() { return random_; }

    void SetBackend(Backend* backend) { backend_ = backend; }
    Backend* backend() const { return backend_; }
    Vec2 ScreenSize() const { return backend_ ? backend_->ScreenSize() : Vec2{1280, 720}; }

    // --- Scenes ---
    Scene& ActiveScene() { return *active_; }
    // Objects kept across scene loads live here.
    Scene& SurvivorScene() { return *survivors_; }
    // Takes effect at the end of the frame; the old scene stays active until then.
    void LoadScene(std::string name);
    void LoadScene(int buildIndex);
    // Loads a scene now, outside the frame loop (start-up, tests).
    void LoadSceneNow(const std::string& name);
    const std::optional<std::string>& PendingScene() const { return pendingScene_; }
    // Makes the named scene ready to load over the next frames (see the top), with `clips`
    // made too; one scene at a time, the last asked for. A scene file that cannot be built
    // is left to its load to report.
    void PrepareScene(const std::string& name, std::vector<std::string> clips = {});
    // The scene being prepared, if any, and whether all of it is ready.
    const std::string* PreparingScene() const;
    bool PreparationDone() const;
    // How long the end of a frame works on a scene prepared ahead, in frames that have taken
    // no more than kPreparingFramesUpTo so far.
    static constexpr double kPreparingSecondsPerFrame = 0.003;
    static constexpr double kPreparingFramesUpTo = 0.006;
    // Scene names by build index, from assets/scenes.json.
    const std::vector<std::string>& SceneList();
    int BuildIndexOf(const std::string& name);

    // --- Objects ---
    // A new, empty object in the active scene, already awake.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A new object that does not wake until Wake() (scene building).
    GameObject& CreateDormant(Scene& scene, std::string name, GameObject* parent = nullptr);
    // Runs OnCreate/OnActivated for built trees, in order. Every tree is
    // marked awake before the first hook, so hooks find each other's objects.
    void Wake(const std::vector<GameObject*>& roots);
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    void SurviveSceneChange(GameObject& object);
    // Destroys a tree at once, with its hooks (scene building and tear-down).
    void DestroyNow(GameObject& object);
    // Every object: the survivors first (they were made before the active
    // scene's), then the active scene's, each in creation order.
    template <class F>
    void ForEachObject(F&& f) {
        FirstObject([&f](GameObject& o) {
            f(o);
            return false;
        });
    }
    // The first object, in that order, that `matches`; the rest are not looked at.
    template <class F>
    GameObject* FirstObject(F&& matches) {
        for (Scene* s : {survivors_.get(), active_.get()})
            for (auto& o : s->objects_)
                if (matches(*o)) return o.get();
        return nullptr;
    }
    // Live components of one type, in creation order.
    template <class T>
    std::vector<T*> LiveComponents() {
        std::vector<T*> out;
        for (const std::uint32_t slot : TypeSlots<T>())
            if (Component* c = components_[slot]; c && c->live_) out.push_back(As<T>(c));
        return out;
    }
    // Components of one type on objects active in the hierarchy, enabled or
    // not: the survivors' first, then the active scene's, each in creation
    // order. With firstOnly, stops at the first.
    template <class T>
    std::vector<T*> ComponentsOnActiveObjects(bool firstOnly = false) {
        std::vector<T*> out;
        const std::vector<std::uint32_t>& slots = TypeSlots<T>();
        for (const Scene* scene : {survivors_.get(), active_.get()})
            for (const std::uint32_t slot : slots) {
                Component* c = components_[slot];
                if (!c || c->owner_->scene_ != scene || !c->owner_->activeInHierarchy_) continue;
                out.push_back(As<T>(c));
                if (firstOnly) return out;
            }
        return out;
    }
    // Every component of one type in the survivors and the active scene,
    // active or not, in creation order.
    template <class T>
    std::vector<T*> AllComponents() {
        std::vector<T*> out;
        for (const std::uint32_t slot : TypeSlots<T>())
            if (Component* c = components_[slot];
                c && (c->owner_->scene_ == survivors_.get() || c->owner_->scene_ == active_.get()))
                out.push_back(As<T>(c));
        return out;
    }

    // --- Systems ---
    template <class T>
    T& GetSystem() {
        auto it = systemsByType_.find(typeid(T));
        if (it == systemsByType_.end()) throw std::logic_error("system not registered");
        return static_cast<T&>(*it->second);
    }
    using SystemFactory = std::function<std::unique_ptr<System>(Engine&)>;
    static bool RegisterSystem(std::type_index type, int order, SystemFactory factory);

    SequenceScheduler& sequences() { return *sequences_; }

    // What a layer above keeps for the whole run (the live save record, the one manager):
    // one T of each type per engine, made with T's defaults the first time it is asked for
    // and gone with the engine, after its scenes. Engines in one process never share it.
    template <class T>
    T& Kept() {
        // Asked for many times a frame (the main camera, the save record): a slot by number.
        static const std::size_t index = NextKeptIndex();
        if (index >= kept_.size()) kept_.resize(index + 1);
        std::shared_ptr<void>& slot = kept_[index];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Called after the backend has polled, to play or record input scripts.
    using InputFeed = std::function<void(InputState&, std::uint64_t frame)>;
    void AddInputFeed(InputFeed feed) { inputFeeds_.push_back(std::move(feed)); }

    // Set by Application::Quit(); the frame loop ends after the frame.
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    void CancelQuit() { quit_ = false; }

    // Exceptions thrown by game code are reported here and the frame goes on.
    void ReportError(const char* where, const std::exception& e);
    int ErrorCount() const { return errorCount_; }

    // Counts the changes to any of this engine's objects' place, turn, scale, layer or
    // parent, so that the physics world can tell that nothing has moved since it last looked.
    std::uint64_t PlaceEdits() const { return placeEdits_; }
    // Sets the count back, for changes undone before anything looked: the drawing's placing
    // of bodies between their steps takes back its own.
    void RestorePlaceEdits(std::uint64_t edits) { placeEdits_ = edits; }

private:
    friend class Component;
    friend class GameObject;

    void RunPhysicsSteps();
    void StartPending();
    void EndOfFrame();
    void TearDown(Component& component);
    void ApplySceneLoad(const std::string& name);
    struct Preparing;
    // Works on the scene being prepared for `seconds` (at least one piece); true once done.
    bool AdvancePreparation(double seconds);
    void DropPreparation();
    void RegisterComponent(Component& c);
    void UpdateLive(Component& c);
    void SyncComponents(GameObject& object);
    void MoveToScene(GameObject& object, Scene& scene);
    void CompactComponents();
    void IndexComponent(Component& c);
    template <class F>
    void ForEachWithHook(int hook, const char* name, F&& f);

    // The per-type index behind the lookups: for each type asked about, the
    // slots in components_ of the components that are one, in creation order.
    // Kept up to date as components are added; a removed one reads as null.
    using IsA = bool (*)(const Component&);
    struct TypeIndex {
        IsA is;
        std::vector<std::uint32_t> slots;
    };
    const std::vector<std::uint32_t>& Slots(std::type_index type, IsA is);
    bool Belongs(const Component& c, std::size_t list);
    template <class T>
    const std::vector<std::uint32_t>& TypeSlots() {
        return Slots(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    template <class T>
    static T* As(Component* c) {
        if constexpr (requires { static_cast<T*>(c); }) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    static void AppendTree(GameObject& root, std::vector<GameObject*>& out);
    template <class T>
    void DestroyLater(T& target, float delay, std::vector<Ref<T>>& pending);
    template <class F>
    void Guarded(const char* where, F&& f);

    static std::size_t NextKeptIndex();
    std::vector<std::shared_ptr<void>> kept_;  // by Kept's type number; outlives the rest
    EngineConfig config_;
    Clock clock_;
    InputState input_;
    std::mt19937_64 random_;
    std::map<std::string, std::uint64_t, std::less<>> sceneVisits_;  // loads of each scene so far
    Backend* backend_ = nullptr;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::optional<std::string> pendingScene_;
    std::unique_ptr<Preparing> preparing_;
    std::chrono::steady_clock::time_point frameStart_{};
    std::vector<std::string> sceneList_;
    bool sceneListLoaded_ = false;
    std::vector<Component*> components_;  // creation order; null where removed
    std::size_t removedComponents_ = 0;
    // The components whose class overrides OnPhysicsStep, OnFrame,
    // OnAfterFrame, in creation order (null where removed): a frame walks
    // only these.
    std::vector<Component*> hookLists_[3];
    std::vector<TypeIndex> typeIndexes_;
    std::unordered_map<std::type_index, std::size_t> typeIndexOf_;
    // For each class met, whether it belongs to each type index (-1: not asked yet).
    std::unordered_map<std::type_index, std::vector<std::int8_t>> belongs_;
    std::vector<Ref<Component>> toStart_;  // became live, not started yet
    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::unique_ptr<SequenceScheduler> sequences_;
    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, System*> systemsByType_;
    std::vector<InputFeed> inputFeeds_;
    struct DelayedDestroy {
        std::shared_ptr<LifeToken> target;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    bool quit_ = false;
    int errorCount_ = 0;
    std::uint64_t placeEdits_ = 0;
};

#define VB_SYSTEM(Type, order)                                               \
    static const bool vb_system_registered_##Type = ::vb::Engine::RegisterSystem( \
        typeid(Type), order, [](::vb::Engine& e) { return std::make_unique<Type>(e); })

// --- The facades game code calls ---

class Scenes {
public:
    static void Load(const std::string& name) { Engine::Current().LoadScene(name); }
    static void Load(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
    // Makes a scene ready to load over the next frames (Engine::PrepareScene).
    static void Prepare(const std::string& name, std::vector<std::string> clips = {}) {
        Engine::Current().PrepareScene(name, std::move(clips));
    }
    static void Reload();
    static const std::string& ActiveName() { return Engine::Current().ActiveScene().Name(); }
    static int ActiveBuildIndex() { return Engine::Current().ActiveScene().BuildIndex(); }
};

class Application {
public:
    static void Quit() { Engine::Current().RequestQuit(); }
    static bool IsMobile() { return Engine::Current().config().isMobile; }
    // Opens an http or https link with the system's handler; anything else
    // is refused with a warning (LinkOpener.hpp).
    static bool OpenURL(const std::string& url);
};

// First active object with the tag, or nullptr.
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
// An object by name among the active ones.
GameObject* FindObjectNamed(std::string_view name);

// Components of a type on active objects, enabled or not: the survivors'
// first, then the active scene's, each in creation order.
template <class T>
T* FindObjectOfType() {
    const std::vector<T*> found = Engine::Current().ComponentsOnActiveObjects<T>(true);
    return found.empty() ? nullptr : found.front();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    return Engine::Current().ComponentsOnActiveObjects<T>();
}

inline void Destroy(GameObject& object, float delay = 0.0f) {
    Engine::Current().Destroy(object, delay);
}
inline void Destroy(Component& component, float delay = 0.0f) {
    Engine::Current().Destroy(component, delay);
}
inline void SurviveSceneChange(GameObject& object) {
    Engine::Current().SurviveSceneChange(object);
}

}  // namespace vb
