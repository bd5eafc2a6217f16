/*
 * Runs the game: owns the scenes, the systems, the component lists and the clock, and drives them
 * through Frame. A frame goes from input through physics, starts, frame hooks, sequences and
 * animation to drawing, and EndOfFrame then does what was put off: destroying objects, preparing a
 * scene, loading one. Hooks may therefore ask for destruction or a new scene at any point without
 * pulling objects from under the running loop. Objects are built dormant and come alive in Wake,
 * which leads through SyncComponents to UpdateLive; TearDown is the matching way out.
 */
#include "platform/Engine.hpp"

#include <algorithm>
#include <chrono>
#include <set>

#include "platform/Assets.hpp"
#include "platform/Log.hpp"
#include "platform/SceneFile.hpp"
#include "platform/SequenceScheduler.hpp"

namespace vb {
namespace {
Engine* gCurrent = nullptr;
// Live engines, oldest first: when the current one goes, the newest left takes over.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

struct SystemType {
    std::type_index type;
    int order;
    Engine::SystemFactory make;
};
// A local static is made on the first call, so types can register during static initialisation
// whatever order the source files are initialised in.
std::vector<SystemType>& SystemTypes() {
    static std::vector<SystemType> types;
    return types;
}
}  // namespace

bool Engine::RegisterSystem(std::type_index type, int order, SystemFactory factory) {
    SystemTypes().push_back({type, order, std::move(factory)});
    return true;
}

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      active_(std::make_unique<Scene>("", -1)),
      survivors_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      sequences_(std::make_unique<SequenceScheduler>(clock_)) {
    gCurrent = this;
    LiveEngines().push_back(this);
    // Sorts a copy, so the shared list keeps its registration order for the next engine. The sort
    // is stable: systems of equal order are made, and later called, in the order they registered.
    std::vector<SystemType> types = SystemTypes();
    std::stable_sort(types.begin(), types.end(),
                     [](const SystemType& a, const SystemType& b) { return a.order < b.order; });
    for (const SystemType& t : types) {
        systems_.push_back(t.make(*this));
        systemsByType_[t.type] = systems_.back().get();
    }
}

// Goes through three states: no scene yet, scene built with steps left, and all steps done.
// `failed` ends it early, with the scene still null.
struct Engine::Preparing {
    std::string name;
    std::unique_ptr<Scene> scene;  // built, dormant; null until then
    ScenePreparation needs;
    std::size_t next = 0;  // the first step not yet done
    bool failed = false;   // the scene file could not be built
};

Engine::~Engine() {
    // Teardown hooks may ask for Engine::Current(), so this engine must be the current one while
    // its objects go. Objects go first because TearDown still needs sequences_ and hooks may use
    // the systems; the systems then go in the reverse of the order they were made.
    gCurrent = this;
    DropPreparation();
    for (Scene* scene : {active_.get(), survivors_.get()})
        for (GameObject* root : scene->RootObjects()) DestroyNow(*root);
    active_.reset();
    survivors_.reset();
    sequences_.reset();
    while (!systems_.empty()) systems_.pop_back();
    std::erase(LiveEngines(), this);
    gCurrent = LiveEngines().empty() ? nullptr : LiveEngines().back();
}

std::size_t Engine::NextKeptIndex() {
    // One counter serves all engines and only grows, so no index is handed out twice.
    static std::size_t next = 0;
    return next++;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::ReportError(const char* where, const std::exception& e) {
    ++errorCount_;
    Log::Error(std::string("in ") + where + ": " + e.what());
}

// An exception ends only the call it came from: it is counted and logged, and the remaining
// systems and components still get their turn.
template <class F>
void Engine::Guarded(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportError(where, e);
    }
}

// --- The frame ---

void Engine::Frame(double unscaledSeconds) {
    gCurrent = this;
    frameStart_ = std::chrono::steady_clock::now();
    clock_.Advance(unscaledSeconds);

    input_.BeginFrame();
    // Without a backend the frame runs the same, only with no polled input and nothing drawn. The
    // feeds run after the poll and before the systems look at the input.
    if (backend_) backend_->PollInput(input_);
    for (const InputFeed& feed : inputFeeds_) feed(input_, clock_.frame);
    for (auto& s : systems_) Guarded("input", [&] { s->InputPolled(); });

    RunPhysicsSteps();
    // Comes after physics and before OnFrame. A component that went live during a physics step
    // thus gets OnStart before its first OnFrame, while its first OnPhysicsStep waits for a later
    // frame, since the hooks skip what has not started.
    StartPending();
    ForEachWithHook(1, "OnFrame", [](Component& c) { c.OnFrame(); });
    for (auto& s : systems_) Guarded("a system's frame", [&] { s->Frame(); });
    // Sequences and then animation move things after OnFrame, so that OnAfterFrame sees where
    // everything ended up this frame.
    sequences_->ResumeDue();
    for (auto& s : systems_) Guarded("animation", [&] { s->Animate(); });
    ForEachWithHook(2, "OnAfterFrame", [](Component& c) { c.OnAfterFrame(); });
    for (auto& s : systems_) Guarded("a system's after-frame", [&] { s->AfterFrame(); });
    if (backend_) backend_->Present(*this);
    EndOfFrame();
}

void Engine::RunPhysicsSteps() {
    // Time left over is carried to the next frame. With a step of 0.02 and a delta of 0.05, two
    // steps run and 0.01 stays; a delta smaller than the step may run none.
    clock_.physicsAccumulator += clock_.delta;
    const double step = clock_.fixedStep;
    // The tolerance lets a step run when rounding leaves the sum a hair short of it. The
    // subtraction can then end just below zero, which the clamp after the loop removes.
    while (clock_.physicsAccumulator + 1e-9 >= step) {
        clock_.physicsAccumulator -= step;
        clock_.inPhysicsStep = true;
        ForEachWithHook(0, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
        for (auto& s : systems_)
            Guarded("the physics step", [&] { s->PhysicsStep(static_cast<float>(step)); });
        clock_.inPhysicsStep = false;
    }
    if (clock_.physicsAccumulator < 0) clock_.physicsAccumulator = 0;
}

void Engine::StartPending() {
    // Components made by an OnStart start in this same pass.
    for (std::size_t i = 0; i < toStart_.size(); ++i) {
        // Read by index and through a Ref, because an OnStart may append to toStart_ and a queued
        // component may be gone by its turn.
        Component* c = toStart_[i].Get();
        if (c && c->live_ && !c->started_) {
            // Set before the call, so an OnStart that throws is not run again next frame.
            c->started_ = true;
            Guarded("OnStart", [c] { c->OnStart(); });
        }
    }
    // Those not live now start when they next become live.
    toStart_.clear();
}

// Live, started components whose class overrides the hook, in creation
// order. Those added meanwhile wait for the next frame; one switched on or
// off by an earlier one is seen as it is when its turn comes.
template <class F>
void Engine::ForEachWithHook(int hook, const char* name, F&& f) {
    const std::vector<Component*>& list = hookLists_[hook];
    // The count is fixed up front and entries are read by index, so the list may grow while hooks
    // run. Null entries stand for components that are gone.
    const std::size_t count = list.size();
    std::size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i) {
                Component* c = list[i];
                if (c && c->live_ && c->started_) f(*c);
            }
        } catch (const std::exception& e) {
            ReportError(name, e);
            // Steps past the component that threw and goes on with the rest: if entry 3 throws,
            // the inner loop resumes at entry 4.
            ++i;
        }
    }
}

void Engine::EndOfFrame() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->target->object && clock_.gameTime + 1e-5 >= it->due) {
            Object* o = it->target->object;
            // The entry is erased before Destroy is called. Destroy only queues the target here,
            // and the rounds below tear it down in this same frame.
            it = delayedDestroys_.erase(it);
            if (auto* go = dynamic_cast<GameObject*>(o)) Destroy(*go);
            if (auto* c = dynamic_cast<Component*>(o)) Destroy(*c);
        } else if (!it->target->object) {
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }

    // Destroy hooks may destroy more; a few rounds settle it.
    for (int round = 0; round < 16; ++round) {
        if (pendingComponentDestroys_.empty() && pendingObjectDestroys_.empty()) break;
        // The queue is moved out before it is worked through, so whatever the hooks destroy
        // meanwhile lands in a fresh queue for the next round. Anything still queued after the
        // last round waits for the next frame.
        std::vector<Ref<Component>> components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (Ref<Component>& ref : components) {
            Component* c = ref.Get();
            // An object destroyed in an earlier round may have taken this component with it.
            if (!c) continue;
            TearDown(*c);
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        std::vector<Ref<GameObject>> objects = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (Ref<GameObject>& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }

    for (auto& s : systems_) Guarded("the end of the frame", [&] { s->EndOfFrame(); });

    // A frame that took long already (a save waiting for the disk) leaves it to the next.
    if (preparing_ && !(pendingScene_ && *pendingScene_ == preparing_->name) &&
        std::chrono::steady_clock::now() - frameStart_ <
            std::chrono::duration<double>(kPreparingFramesUpTo))
        AdvancePreparation(kPreparingSecondsPerFrame);
    if (pendingScene_) {
        // The request is copied and cleared before the load. A LoadScene called by a hook of the
        // new scene is then kept for the next frame, and a load that fails is not tried again
        // every frame.
        const std::string name = *pendingScene_;
        pendingScene_.reset();
        // A scene that cannot be built is reported, and the game stays where it is.
        Guarded("loading a scene", [&] { ApplySceneLoad(name); });
    }
    // Compacts only when there are many empty slots and they make up more than half of the list.
    // With 300 removed, a list of 500 is compacted and one of 700 is left alone.
    if (removedComponents_ > 256 && removedComponents_ * 2 > components_.size())
        CompactComponents();
}

void Engine::CompactComponents() {
    // Erasing keeps the creation order but shifts the slots, so order_, the hook lists and the
    // type indexes must all be rebuilt from the new positions. That is why this waits for the end
    // of the frame, when no hook loop is walking those lists.
    std::erase(components_, nullptr);
    for (auto& list : hookLists_) list.clear();
    for (TypeIndex& index : typeIndexes_) index.slots.clear();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->order_ = i;
        IndexComponent(*components_[i]);
    }
    removedComponents_ = 0;
}

// --- Components and activation ---

void Engine::RegisterComponent(Component& c) {
    c.order_ = components_.size();
    c.frameHooks_ = Component::FrameHooksOf(c);
    components_.push_back(&c);
    IndexComponent(c);
}

void Engine::IndexComponent(Component& c) {
    const auto slot = static_cast<std::uint32_t>(c.order_);
    // The hook number is the bit position in FrameHook: 0 for the physics step, 1 for the frame, 2
    // for after the frame. ForEachWithHook is called with the same numbers, so the two must change
    // together.
    for (int hook = 0; hook < 3; ++hook)
        if (c.frameHooks_ & (1u << hook)) {
            c.hookPlaces_[hook] = static_cast<std::uint32_t>(hookLists_[hook].size());
            hookLists_[hook].push_back(&c);
        }
    for (std::size_t i = 0; i < typeIndexes_.size(); ++i)
        if (Belongs(c, i)) typeIndexes_[i].slots.push_back(slot);
}

bool Engine::Belongs(const Component& c, std::size_t list) {
    // Answers are kept per concrete class: -1 not yet asked, 0 no, 1 yes, so the cast test runs
    // once per class and list. The component must be fully constructed, since during a base
    // constructor typeid names the base.
    std::vector<std::int8_t>& known = belongs_[typeid(c)];
    if (known.size() <= list) known.resize(typeIndexes_.size(), -1);
    if (known[list] < 0) known[list] = typeIndexes_[list].is(c) ? 1 : 0;
    return known[list] == 1;
}

const std::vector<std::uint32_t>& Engine::Slots(std::type_index type, IsA is) {
    if (const auto it = typeIndexOf_.find(type); it != typeIndexOf_.end())
        return typeIndexes_[it->second].slots;
    // The first time a type is asked about, every component so far is sorted once.
    const std::size_t list = typeIndexes_.size();
    // The list must be in typeIndexes_ before Belongs is called, which sizes its row of answers by
    // typeIndexes_.size().
    typeIndexes_.push_back({is, {}});
    typeIndexOf_.emplace(type, list);
    for (const Component* c : components_)
        if (c && Belongs(*c, list)) typeIndexes_[list].slots.push_back(static_cast<std::uint32_t>(c->order_));
    return typeIndexes_[list].slots;
}

void Engine::SyncComponents(GameObject& object) {
    // Goes by index and checks the size each time, because OnCreate may add components to this
    // same object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (object.activeInHierarchy_ && !c->created_ && !c->tornDown_) {
            // Set before the call, so OnCreate runs once even if it throws or causes this object
            // to be synced again.
            c->created_ = true;
            Guarded("OnCreate", [c] { c->OnCreate(); });
        }
        UpdateLive(*c);
        // The object's state decides here, not the component's: disabling a component alone does
        // not stop its sequences.
        if (!object.activeInHierarchy_) sequences_->StopAll(*c);
    }
}

void Engine::UpdateLive(Component& c) {
    const bool live =
        c.created_ && !c.tornDown_ && c.enabled_ && c.owner_->activeInHierarchy_;
    if (live == c.live_) return;
    // Changed before the hook runs, so a hook that switches the component again compares against
    // the new state.
    c.live_ = live;
    if (live) {
        // Queued at each activation until started. A component switched off and on again may stand
        // in the queue twice; StartPending skips the second entry because started_ is set by then.
        if (!c.started_) toStart_.emplace_back(&c);
        Guarded("OnActivated", [&c] { c.OnActivated(); });
    } else {
        Guarded("OnDeactivated", [&c] { c.OnDeactivated(); });
    }
}

void Engine::TearDown(Component& c) {
    if (c.tornDown_) return;
    if (c.live_) {
        c.live_ = false;
        Guarded("OnDeactivated", [&c] { c.OnDeactivated(); });
    }
    // Set before OnDestroyed, so nothing that hook does can make the component live again. One
    // that never had OnCreate gets no OnDestroyed either.
    c.tornDown_ = true;
    sequences_->Forget(c);
    if (c.created_) Guarded("OnDestroyed", [&c] { c.OnDestroyed(); });
}

// --- Objects ---

GameObject& Engine::CreateDormant(Scene& scene, std::string name, GameObject* parent) {
    // The scene owns the object; the parent and child links are plain pointers. While dormant it
    // has had no hooks, and Wake is what brings it to life.
    scene.objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
    GameObject& o = *scene.objects_.back();
    o.dormant_ = true;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    return o;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    Scene& scene = parent ? parent->scene() : *active_;
    GameObject& o = CreateDormant(scene, std::move(name), parent);
    Wake({&o});
    return o;
}

// An object and all below it, parents before children.
void Engine::AppendTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (GameObject* child : root.children_) AppendTree(*child, out);
}

void Engine::Wake(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> order;
    for (GameObject* root : roots) AppendTree(*root, order);
    // Everything is awake (and findable) before the first hook runs.
    for (GameObject* o : order) {
        o->dormant_ = false;
        // Relies on parents coming before children in `order`, since the parent's flag must be
        // settled before it is read here.
        o->activeInHierarchy_ =
            o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    }
    // Hooks of earlier objects may destroy or deactivate later ones, so each is looked up again
    // and its flag read afresh when its turn comes.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (Ref<GameObject>& ref : refs)
        if (GameObject* o = ref.Get(); o && o->activeInHierarchy_) SyncComponents(*o);
}

template <class T>
void Engine::DestroyLater(T& target, float delay, std::vector<Ref<T>>& pending) {
    if (delay > 0.0f) {
        // Due in game time. The target is not marked as pending, so an immediate Destroy can still
        // take it sooner; the life token then tells EndOfFrame to drop this entry.
        delayedDestroys_.push_back({target.Life(), clock_.gameTime + delay});
        return;
    }
    if (target.destroyPending_) return;
    target.destroyPending_ = true;
    pending.emplace_back(&target);
}

void Engine::Destroy(GameObject& object, float delay) {
    DestroyLater(object, delay, pendingObjectDestroys_);
}

void Engine::Destroy(Component& component, float delay) {
    DestroyLater(component, delay, pendingComponentDestroys_);
}

void Engine::DestroyNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    AppendTree(object, subtree);
    // The whole subtree is torn down before any of it is freed, so an OnDestroyed hook can still
    // reach the other objects of the tree.
    for (GameObject* o : subtree) {
        o->destroyPending_ = true;
        for (std::size_t i = 0; i < o->components_.size(); ++i) TearDown(*o->components_[i]);
    }
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    const std::set<const GameObject*> doomed(subtree.begin(), subtree.end());
    std::set<Scene*> scenes;
    for (GameObject* o : subtree) scenes.insert(o->scene_);
    for (Scene* scene : scenes) {
        // Take the objects out first: their destructors must not see a half-erased list.
        std::vector<std::unique_ptr<GameObject>> dying;
        auto& list = scene->objects_;
        for (auto& p : list)
            if (doomed.count(p.get())) dying.push_back(std::move(p));
        std::erase(list, nullptr);
        while (!dying.empty()) dying.pop_back();
    }
}

void Engine::SurviveSceneChange(GameObject& object) {
    // The whole tree moves, not just this object, because a child left under a root of the old
    // scene would be destroyed along with it.
    MoveToScene(*object.Root(), *survivors_);
}

void Engine::MoveToScene(GameObject& object, Scene& scene) {
    std::vector<GameObject*> subtree;
    AppendTree(object, subtree);
    for (GameObject* o : subtree) {
        Scene* from = o->scene_;
        if (from == &scene) continue;
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                               [o](const auto& p) { return p.get() == o; });
        if (it == from->objects_.end()) continue;
        // Only ownership moves. The object keeps its address, so pointers to it stay good, and no
        // hook runs.
        scene.objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        o->scene_ = &scene;
    }
}

// --- Scenes ---

const std::vector<std::string>& Engine::SceneList() {
    if (!sceneListLoaded_) {
        const Json list = Assets::ReadJson("scenes.json");
        const std::string file = Assets::Path("scenes.json").string();
        if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array())
            throw SceneError(file + ": expected {\"scenes\": [names in build order]}");
        // Filled aside and stored only when complete, so a bad file leaves sceneListLoaded_ false
        // and the next call reads again. Items count from 0 in the message: in ["A", 3] the
        // culprit is item 1.
        std::vector<std::string> names;
        for (const Json& n : list["scenes"]) {
            if (!n.is_string())
                throw SceneError(file + ": \"scenes\": item " + std::to_string(names.size()) +
                                 " is " + Excerpt(n.dump()) + ", not a scene name");
            names.push_back(n.get<std::string>());
        }
        sceneList_ = std::move(names);
        sceneListLoaded_ = true;
    }
    return sceneList_;
}

int Engine::BuildIndexOf(const std::string& name) {
    const auto& list = SceneList();
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Only notes the request; EndOfFrame carries it out, and a later request in the same frame
// replaces it. A wrong name shows up only at the load, whereas a wrong build index throws at once.
void Engine::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void Engine::LoadScene(int buildIndex) {
    const auto& list = SceneList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
        throw std::out_of_range("no scene has build index " + std::to_string(buildIndex));
    pendingScene_ = list[buildIndex];
}

// --- Scenes made ready ahead ---

void Engine::PrepareScene(const std::string& name, std::vector<std::string> clips) {
    // Asking again for the scene already in preparation keeps the work done so far. Asking for
    // another one throws that work away.
    if (preparing_ && preparing_->name == name) {
        for (std::string& clip : clips) preparing_->needs.clips.push_back(std::move(clip));
        return;
    }
    DropPreparation();
    preparing_ = std::make_unique<Preparing>();
    preparing_->name = name;
    preparing_->needs.clips = std::move(clips);
}

const std::string* Engine::PreparingScene() const {
    return preparing_ ? &preparing_->name : nullptr;
}

bool Engine::PreparationDone() const {
    // A failed build counts as done too, so nobody waits for it forever; loading the scene then
    // reports the error.
    return preparing_ && (preparing_->failed || (preparing_->scene &&
                                                 preparing_->next >= preparing_->needs.steps.size()));
}

void Engine::DropPreparation() {
    if (!preparing_) return;
    if (preparing_->scene)
        for (GameObject* root : preparing_->scene->RootObjects()) DestroyNow(*root);
    preparing_.reset();
}

// Needs preparing_ to be set, and returns true when nothing is left to do. The budget is checked
// only between pieces of work, so building the scene file, or one long step, can overrun it.
bool Engine::AdvancePreparation(double seconds) {
    Preparing& p = *preparing_;
    if (p.failed) return true;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto spent = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    if (!p.scene) {
        try {
            p.scene = SceneFile::Build(*this, p.name, BuildIndexOf(p.name));
        } catch (const std::exception&) {
            p.failed = true;  // its load reports it
            return true;
        }
        for (auto& s : systems_)
            Guarded("preparing a scene", [&] { s->MakeReady(*p.scene, p.needs); });
        if (spent() >= seconds) return p.next >= p.needs.steps.size();
    }
    while (p.next < p.needs.steps.size()) {
        // Starts as true so that a step that throws is logged and passed over. A step that returns
        // false has more to do and is called again.
        bool done = true;
        Guarded("preparing a scene", [&] { done = p.needs.steps[p.next](); });
        if (done) ++p.next;
        if (spent() >= seconds) break;
    }
    return p.next >= p.needs.steps.size();
}

void Engine::LoadSceneNow(const std::string& name) {
    // Unlike a load through EndOfFrame, this is not guarded: a scene that cannot be built throws
    // to the caller. It also frees the running scene's objects at once, so their own hooks must
    // use LoadScene instead.
    gCurrent = this;
    ApplySceneLoad(name);
}

void Engine::ApplySceneLoad(const std::string& name) {
    // Each load draws afresh from the run's seed, the scene and how often it
    // came before, so what happened on one floor leaves the next floor's draws
    // alone: a replay's floor can be re-recorded without the floors after it.
    std::uint64_t mixed = 14695981039346656037ull;  // FNV-1a over the name
    for (const char ch : name) mixed = (mixed ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    // The first load of a scene multiplies by 1, the second by 2, so repeat visits draw
    // differently. The visit is counted before the build, so a failed load counts as well.
    // Unsigned arithmetic simply wraps at 64 bits.
    mixed ^= config_.seed + 0x9e3779b97f4a7c15ull * (sceneVisits_[name]++ + 1);
    // splitmix64's finish, so nearby seeds start far apart
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebull;
    random_.seed(mixed ^ (mixed >> 31));
    // Build first: a broken scene file leaves the running scene alone. A scene prepared
    // ahead is built already; what is left of it is done now.
    std::unique_ptr<Scene> next;
    if (preparing_ && preparing_->name == name && !preparing_->failed) {
        while (!AdvancePreparation(1e9)) {
        }
        // Stays null if the build failed just now; the Build below then runs again and throws the
        // error to be reported.
        next = std::move(preparing_->scene);
    }
    DropPreparation();  // another scene's, prepared for nothing: torn down
    if (!next) next = SceneFile::Build(*this, name, BuildIndexOf(name));
    // From here on the old scene is given up. Objects moved to survivors_ are not among these
    // roots and live on.
    for (GameObject* root : active_->RootObjects()) DestroyNow(*root);
    std::swap(active_, next);
    next.reset();
    // Systems hear of the new scene before its components wake. ClockStops, for one, drops the
    // reasons of holders that went with the old scene, before the first OnCreate can hold new
    // ones.
    for (auto& s : systems_) s->SceneBuilt(*active_);
    Wake(active_->RootObjects());
}

void Scenes::Reload() {
    Engine& e = Engine::Current();
    const int index = e.ActiveScene().BuildIndex();
    // A scene that is not in scenes.json has build index -1 and can only be loaded again by name.
    if (index >= 0) {
        e.LoadScene(index);
    } else {
        e.LoadScene(e.ActiveScene().Name());
    }
}

// --- Finding ---

GameObject* FindWithTag(std::string_view tag) {
    // Inactive objects are passed over, so an object that is switched off cannot be found by its
    // tag.
    return Engine::Current().FirstObject(
        [&](const GameObject& o) { return o.CompareTag(tag) && o.ActiveInHierarchy(); });
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Current().ForEachObject([&](GameObject& o) {
        if (o.ActiveInHierarchy() && o.CompareTag(tag)) out.push_back(&o);
    });
    return out;
}

GameObject* FindObjectNamed(std::string_view name) {
    // Compares the object's own name, exactly and with case, not its path.
    return Engine::Current().FirstObject(
        [&](const GameObject& o) { return o.Name() == name && o.ActiveInHierarchy(); });
}

}  // namespace vb
