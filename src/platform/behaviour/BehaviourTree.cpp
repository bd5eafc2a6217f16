/*
 * Turns the JSON of a behaviour tree into live nodes and runs them frame by frame. Static
 * initialisers fill a table of task factories by name; NodeBuilder walks the JSON, makes tasks
 * from that table and hangs them under composites. Parse uses it for a trial tree with no runner,
 * to surface errors, and Build for the tree a runner keeps, whose tasks it then wakes. A Tick goes
 * down from the root to the task whose turn it is, and the status travels back up, each composite
 * choosing to go on, end or wait.
 */
#include "platform/behaviour/BehaviourTree.hpp"

#include <filesystem>
#include <map>

#include "platform/AssetCache.hpp"
#include "platform/Assets.hpp"
#include "platform/Engine.hpp"
#include "platform/Random.hpp"
#include "platform/Time.hpp"
#include "platform/behaviour/BehaviourTreeRunner.hpp"

namespace vb {

// --- Tasks ---

GameObject& BehaviourTask::gameObject() const {
    // Dereferences runner_, which is null until Adopt has run, so a task can't use this in its
    // constructor or in Describe.
    return runner_->gameObject();
}

namespace {
std::map<std::string, BehaviourTaskRegistry::Factory, std::less<>>& Tasks() {
    // Built on the first call, because tasks register from static initialisers in several source
    // files, whose order isn't fixed; a plain global might not be constructed yet.
    static std::map<std::string, BehaviourTaskRegistry::Factory, std::less<>> tasks;
    return tasks;
}
}  // namespace

bool BehaviourTaskRegistry::Add(std::string name, Factory make) {
    // A second class under the same name replaces the first silently. The constant true gives the
    // macro's static bool something to be initialised with.
    Tasks()[std::move(name)] = std::move(make);
    return true;
}

const BehaviourTaskRegistry::Factory* BehaviourTaskRegistry::Find(std::string_view name) {
    const auto it = Tasks().find(name);
    return it == Tasks().end() ? nullptr : &it->second;
}

VB_BEHAVIOUR_TASK(WaitSeconds);

void WaitSeconds::OnStart() {
    startedAt_ = Time::GameTime();
}

TaskStatus WaitSeconds::OnUpdate() {
    // The small allowance keeps clock rounding from costing a further frame: with seconds at 0.5
    // and a start at 2.0, a clock of 2.4999995 gives 0.4999995, which passes 0.499999.
    return Time::GameTime() - startedAt_ >= seconds - 1e-6 ? TaskStatus::Success
                                                           : TaskStatus::Running;
}

namespace detail {
// The tree builder gives each task its runner and name.
struct BehaviourTaskSetup {
    static void Adopt(BehaviourTask& task, BehaviourTreeRunner* runner, std::string type) {
        task.runner_ = runner;
        task.typeName_ = std::move(type);
    }
};
}  // namespace detail

// --- Nodes ---

namespace {

void Report(BehaviourTreeRunner* runner, const std::exception& e) {
    if (runner) runner->gameObject().engine().ReportError("a behaviour task", e);
}

// Follows OnStart with OnStop whether the run ends by a result, a std::exception or Abort.
// Destroying the node doesn't call OnStop, so a tree with a running task needs Abort before it is
// dropped.
class TaskNode final : public BehaviourNode {
  public:
    TaskNode(std::unique_ptr<BehaviourTask> task, BehaviourTreeRunner* runner)
        : task_(std::move(task)), runner_(runner) {}

    BehaviourTask& task() { return *task_; }

    TaskStatus Tick() override {
        // A throw from OnStart or OnUpdate leaves this value in place, so the node ends below as
        // failed.
        TaskStatus status = TaskStatus::Failure;
        try {
            if (!running_) {
                running_ = true;
                task_->OnStart();
            }
            status = task_->OnUpdate();
        } catch (const std::exception& e) {
            Report(runner_, e);
        }
        if (status != TaskStatus::Running) Stop();
        return status;
    }
    void Abort() override {
        if (running_) Stop();
    }
    std::string RunningTask() const override { return running_ ? task_->TypeName() : ""; }

  private:
    void Stop() {
        // Cleared before the hook, so an Abort from inside OnStop finds nothing running and
        // doesn't call it twice.
        running_ = false;
        try {
            task_->OnStop();
        } catch (const std::exception& e) {
            Report(runner_, e);
        }
    }

    std::unique_ptr<BehaviourTask> task_;
    BehaviourTreeRunner* runner_;
};

class Composite : public BehaviourNode {
  public:
    std::vector<std::unique_ptr<BehaviourNode>> children;

    void Abort() override {
        // Idle tasks ignore the call, so there is no need to know which child runs.
        for (auto& c : children) c->Abort();
        running_ = false;
    }
    std::string RunningTask() const override {
        for (const auto& c : children)
            if (c->Running()) return c->RunningTask();
        return {};
    }
};

// A sequence when `goOnWith` is Success, a selector when it is Failure.
class Ordered : public Composite {
  public:
    Ordered(TaskStatus goOnWith, bool shuffle) : goOnWith_(goOnWith), shuffle_(shuffle) {}

    // Picks up at current_ after a Running frame, so finished children aren't ticked again. With
    // goOnWith_ Failure, results of Failure then Success end the node with Success and leave a
    // third child untouched.
    TaskStatus Tick() override {
        if (!running_) {
            running_ = true;
            current_ = 0;
            // Children are added after construction, so the order is first made here. A shuffled
            // node draws anew at each start but not midway, when current_ would suddenly mean
            // another child.
            if (order_.size() != children.size() || shuffle_) Order();
        }
        while (current_ < order_.size()) {
            const TaskStatus s = children[order_[current_]]->Tick();
            if (s == TaskStatus::Running) return s;
            if (s != goOnWith_) {
                running_ = false;
                return s;
            }
            ++current_;
        }
        running_ = false;
        return goOnWith_;
    }

  private:
    void Order() {
        order_.resize(children.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        if (!shuffle_) return;
        // A Fisher-Yates shuffle from the back: with three children, slot 2 swaps with one of
        // slots 0 to 2, then slot 1 with 0 or 1. The draw has to stay below i, or the first pass
        // would index past the end.
        for (std::size_t i = order_.size(); i > 1; --i)
            std::swap(order_[i - 1],
                      order_[static_cast<std::size_t>(Random::Range(0, static_cast<int>(i)))]);
    }

    TaskStatus goOnWith_;
    bool shuffle_;
    std::vector<std::size_t> order_;
    std::size_t current_ = 0;
};

class Repeat final : public Composite {
  public:
    Repeat(int times, std::optional<TaskStatus> until) : times_(times), until_(until) {}

    TaskStatus Tick() override {
        if (!running_) {
            running_ = true;
            rounds_ = 0;
        }
        const TaskStatus s = children.front()->Tick();
        if (s == TaskStatus::Running) return s;
        // The awaited result ends the node as Success even when it is Failure; the other one falls
        // through to a new round.
        if (until_ && s == *until_) {
            running_ = false;
            return TaskStatus::Success;
        }
        // Zero means no limit. With times_ at 3, rounds one and two return Running and the third
        // passes on its own result.
        if (times_ > 0 && ++rounds_ >= times_) {
            running_ = false;
            return s;
        }
        return TaskStatus::Running;  // the next round starts next frame
    }

  private:
    int times_;
    std::optional<TaskStatus> until_;
    int rounds_ = 0;
};

// Reads nodes, for a check (no runner) or for a runner.
class NodeBuilder {
  public:
    NodeBuilder(std::string file, BehaviourTreeRunner* runner)
        : file_(std::move(file)), runner_(runner) {}

    // Non-owning, in the order the tasks are read. The nodes own the tasks, so the list is good
    // only while the built tree lives.
    std::vector<BehaviourTask*> tasks;

    std::unique_ptr<BehaviourNode> Node(const Json& j, const std::string& path) {
        AssetFieldReader here(file_ + ": node " + path);
        if (!j.is_object()) here.Fail("a node is a JSON object");
        static const char* const kinds[] = {"task", "sequence", "selector", "randomSelector",
                                            "repeat"};
        const char* kind = nullptr;
        for (const char* k : kinds) {
            if (!j.contains(k)) continue;
            if (kind)
                here.Fail(std::string("a node is one of \"") + kind + "\" and \"" + k +
                          "\", not both");
            kind = k;
        }
        if (!kind)
            here.Fail(
                "a node needs one of \"task\", \"sequence\", \"selector\", "
                "\"randomSelector\" or \"repeat\"");
        const std::string k = kind;
        if (k == "task") return Task(j, path);
        if (k == "repeat") return RepeatNode(j, path, here);
        Only(j, {k}, here);
        const Json& list = j[k];
        if (!list.is_array() || list.empty()) here.Fail(Quote(k) + " must list at least one node");
        std::unique_ptr<Ordered> node;
        if (k == "sequence") node = std::make_unique<Ordered>(TaskStatus::Success, false);
        if (k == "selector") node = std::make_unique<Ordered>(TaskStatus::Failure, false);
        if (k == "randomSelector") node = std::make_unique<Ordered>(TaskStatus::Failure, true);
        // The path grows with each level and counts from 0, as in "root > repeat > sequence 0", so
        // an error points at one node.
        for (std::size_t i = 0; i < list.size(); ++i)
            node->children.push_back(Node(list[i], path + " > " + k + " " + std::to_string(i)));
        return node;
    }

  private:
    static void Only(const Json& j, std::initializer_list<std::string> keys,
                     AssetFieldReader& here) {
        for (const auto& [key, _] : j.items()) {
            bool known = key == "comment";
            for (const std::string& k : keys) known = known || k == key;
            if (!known) here.Fail("unknown key " + Quote(key));
        }
    }

    std::unique_ptr<BehaviourNode> Task(const Json& j, const std::string& path) {
        AssetFieldReader here(file_ + ": node " + path);
        if (!j["task"].is_string()) here.Fail("\"task\" must be a task class name");
        const std::string type = j["task"].get<std::string>();
        const BehaviourTaskRegistry::Factory* make = BehaviourTaskRegistry::Find(type);
        if (!make) here.Fail("unknown task " + Quote(type));
        std::unique_ptr<BehaviourTask> task = (*make)();
        AssetFieldReader fields(file_ + ": node " + path + ": task " + Quote(type));
        // Comes before Adopt, so Describe sees a null runner and an empty TypeName, even when
        // building for a runner.
        ReadFields([&task](Fields& f) { task->Describe(f); }, j, fields, {"task"});
        detail::BehaviourTaskSetup::Adopt(*task, runner_, type);
        tasks.push_back(task.get());
        return std::make_unique<TaskNode>(std::move(task), runner_);
    }

    std::unique_ptr<BehaviourNode> RepeatNode(const Json& j, const std::string& path,
                                              AssetFieldReader& here) {
        Only(j, {"repeat", "times", "until"}, here);
        // Zero stands for an absent "times", which is why the file may not give 0 itself.
        int times = 0;
        if (j.contains("times")) {
            if (!j["times"].is_number_integer() || j["times"].get<int>() < 1)
                here.Fail("\"times\" must be a whole number from 1");
            times = j["times"].get<int>();
        }
        std::optional<TaskStatus> until;
        if (j.contains("until")) {
            if (j["until"] == "Success") {
                until = TaskStatus::Success;
            } else if (j["until"] == "Failure") {
                until = TaskStatus::Failure;
            } else {
                here.Fail("\"until\" must be \"Success\" or \"Failure\"");
            }
            if (times > 0) here.Fail("a repeat has \"times\" or \"until\", not both");
        }
        auto node = std::make_unique<Repeat>(times, until);
        node->children.push_back(Node(j["repeat"], path + " > repeat"));
        return node;
    }

    std::string file_;
    BehaviourTreeRunner* runner_;
};

}  // namespace

// --- The asset ---

BehaviourTree BehaviourTree::Parse(const Json& json, std::string name, const std::string& where) {
    AssetFieldReader top(where);
    if (!json.is_object() || !json.contains("root"))
        top.Fail("a behaviour tree is a JSON object with a \"root\" node");
    for (const auto& [key, _] : json.items())
        if (key != "root" && key != "comment") top.Fail("unknown key " + Quote(key));
    NodeBuilder check(where, nullptr);
    // Makes the whole tree and drops it at the end of the statement. Task constructors and
    // Describe run here too, but none of the hooks from OnAwake on.
    check.Node(json["root"], "root");
    return {std::move(name), where, json["root"]};
}

std::unique_ptr<BehaviourNode> BehaviourTree::Build(BehaviourTreeRunner& runner) const {
    NodeBuilder builder(file, &runner);
    std::unique_ptr<BehaviourNode> root = builder.Node(this->root, "root");
    // Waits for the complete tree, so no task wakes if a node is refused. After a throw the others
    // still wake, and the task that threw stays in the tree.
    for (BehaviourTask* task : builder.tasks) {
        try {
            task->OnAwake();
        } catch (const std::exception& e) {
            Report(&runner, e);
        }
    }
    return root;
}

std::shared_ptr<const BehaviourTree> BehaviourTree::Load(std::string_view name) {
    // Runners that name the same tree share this constant data; Build gives each its own nodes.
    static AssetCache<BehaviourTree> trees;
    return LoadNamed(trees, "behaviour", "behaviour tree", name, &BehaviourTree::Parse);
}

void FieldTraits<BehaviourTreeRef>::Read(const Json& j, BehaviourTreeRef& v, FieldReader& r) {
    ReadNamedAsset(j, v, &BehaviourTreeRef::tree, &BehaviourTree::Load, "a behaviour tree", r);
}

}  // namespace vb
