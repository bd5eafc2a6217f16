/*
 * Turns scene and template JSON into game objects, and refuses what it can't use with a SceneError
 * that says where the problem is. A scene load goes from Build through BuildInto, which lays
 * overlays over their base, to a Builder that creates dormant objects and feeds their components
 * through FieldLoader. Copies made during play take another path: the Builder runs once in a
 * recording mode over a scratch scene, Prepare turns that record into data addressed by index,
 * PreparedTemplates keeps it, and Instantiate copies from it. Both paths set plain values first,
 * then resolve references, then run checks. Waking comes after all three, and Build leaves it to
 * its caller.
 */
#include "platform/SceneFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <typeindex>

#include "platform/ComponentRegistry.hpp"
#include "platform/Layers.hpp"
#include "platform/navigation/NavMeshData.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/render/SortingLayers.hpp"

namespace vb::SceneFile {
namespace {

// Counts templates inside templates, not children: BuildObject and a template built on another
// pass depth + 1, while children pass the depth on unchanged. A template that contains itself
// therefore ends in an error at depth 17 instead of recursing until the stack runs out.
constexpr int kMaxTemplateDepth = 16;
// Compared with the merged maps, not with one file's list: a base with 10 maps and a list of 7 new
// names makes 17 and is refused, while 7 names the base already has leave the count at 10.
constexpr std::size_t kMaxTileMaps = 16;
// An object's own transform: far enough for any level, near enough that the physics' sums of
// positions, sizes and scales stay finite.
constexpr double kMaxRotation = 36000.0;
constexpr float kMaxScale = 1000.0f;

// The keys Edit accepts; another key is refused, so a misspelt one can't be passed over in
// silence. Edit does nothing with "template" and "comment": BuildObject has dealt with the
// template by then. A new key needs an entry here and a step in Edit.
const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys = {"name",       "template", "tag",      "layer",
                                               "active",     "position", "rotation", "scale",
                                               "components", "set",      "children", "comment"};
    return keys;
}

// A reference whose target may not exist yet, such as an object further down the file. The Builder
// gathers these during the build, and ResolveRefs looks the paths up once all objects are in
// place.
struct PendingRef {
    Ref<GameObject> base;  // empty: from the scene's roots
    // Kept beside `base` because an empty `base` alone would be ambiguous at the end: when this is
    // false, ResolveRefs takes an empty `base` as a target not found and doesn't search the roots.
    bool fromRoots;
    // The component whose field waits: an overlay may remove it before the end.
    std::shared_ptr<LifeToken> owner;
    std::string path;
    // Puts the target into the field and returns the problem, or an empty string when the target
    // was accepted.
    std::function<std::string(GameObject*)> assign;
    std::string where;
};

// A component's own check of its loaded fields, run after the references.
struct PendingCheck {
    // When its `object` is null the component has been removed, and ResolveRefs skips the check,
    // which might otherwise look at fields that no longer exist.
    std::shared_ptr<LifeToken> owner;
    std::function<std::string()> check;
    std::string where;
};

// What building a template once records, so that its copies are made from
// the objects it left behind without reading its files again.
struct Preparation {
    struct Value {
        // Points into the scratch scene, as do the other object and component pointers in this
        // record, so the record is usable only while that scene lives. Prepare turns the pointers
        // into indices before then.
        Component* owner;
        std::string field;
        // Writes the kept value to the field at a given address, so one setter serves the
        // components of many copies.
        Fields::FieldSetter set;
    };
    struct Reference {
        GameObject* base;  // null: from the scene's roots
        Component* owner;
        // An index into `values`, taken before that value is appended: with 4 values recorded, a
        // reference met while the fifth is being prepared stores 4, which is where Field then puts
        // the value.
        std::size_t value;  // the value whose kept copy the reference fills
        std::string path;
        std::function<std::string(GameObject*)> assign;
        std::string where;
    };
    struct Check {
        // A component's own check is bound to the recorded component and is of no use to a copy,
        // so just the component is noted here. Null marks a check of a kept value, which can be
        // run as it stands.
        Component* own;                      // the component's own checks (Describe's), else:
        std::function<std::string()> check;  // a check of a kept value
        std::string where;
    };
    // A component's position here becomes its index in PreparedTemplate::parts and also, for a
    // copy, in the `parts` list that BuildPrepared fills.
    std::vector<Component*> parts;  // in the order they were added
    std::vector<Value> values;
    std::vector<Reference> refs;
    std::vector<Check> checks;
    // Covers the templates nested in this one and those it builds on, since they go through the
    // same BuildTemplate; a change to one of these files makes the whole template stale.
    std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> files;
};

// The scene's own objects first, then those that survive scene changes:
// by their path ("GameManager/HapticFeedbackManager"), or by the path
// under a surviving root ("HapticFeedbackManager").
GameObject* FindFromRoots(Engine& engine, Scene& scene, const std::string& path) {
    if (GameObject* o = scene.FindPath(path)) return o;
    Scene& survivors = engine.SurvivorScene();
    // When the scene searched is the survivors' own, it has been searched already. An empty path
    // names nothing below a root, so it ends here too.
    if (&survivors == &scene || path.empty()) return nullptr;
    if (GameObject* o = survivors.FindPath(path)) return o;
    // With a surviving root "GameManager" above "Audio", the path "Audio" fails as a full path and
    // is found here under that root. The first root that has the path wins, and a path leading
    // back to the root itself doesn't count.
    for (GameObject* root : survivors.RootObjects())
        if (GameObject* o = root->Find(path); o && o != root) return o;
    return nullptr;
}

// FieldLoader stores references and checks in a Builder, and Builder creates FieldLoaders, so the
// loader's methods that need the Builder's members are defined after both classes.
class Builder;

// Feeds one component's fields from a JSON object.
class FieldLoader final : public Fields, public FieldReader {
  public:
    // `json` and `builder` are kept by reference and must outlive the loader; LoadFields makes one
    // for a single Load. `refBase` is the object where relative reference paths start, or null for
    // the scene's roots.
    FieldLoader(Component& c, const Json& json, std::string where, Builder& builder,
                GameObject* refBase)
        : Fields(&c), json_(json), where_(std::move(where)), builder_(builder), refBase_(refBase) {}

    // Describe calls Field for the fields the component has, and Field notes the keys it took in
    // `used_`. What is left over afterwards is unknown, so the loop can't come before Describe.
    // "type" and "enabled" are exempt because the Builder handles them itself.
    void Load(Component& c) {
        c.Describe(*this);
        for (const auto& [key, _] : json_.items()) {
            if (key == "type" || key == "enabled" || key == "comment" || used_.count(key)) continue;
            throw SceneError(where_ + ": unknown field " + Quote(key));
        }
    }

    // Takes the field's name from `field_`, so it fits problems met while a value is being read;
    // Refuse is given the name by its caller instead.
    [[noreturn]] void Fail(const std::string& problem) override {
        throw SceneError(where_ + ": field " + Quote(field_) + ": " + problem);
    }
    void DeferReference(const std::string& path,
                        std::function<std::string(GameObject*)> assign) override;
    bool TemplateExists(const std::string& name) override;
    void DeferCheck(std::function<std::string()> check) override;

  protected:
    void Refuse(const char* name, const char* problem) override {
        throw SceneError(where_ + ": field " + Quote(name) + ": " + problem);
    }
    void Field(const char* name, const FieldAccess& access) override {
        const auto it = json_.find(name);
        // A field missing from the JSON keeps the value it has. This is what lets "set" change one
        // field of a template's component and leave the others alone.
        if (it == json_.end()) return;
        // Set before the read, because Fail, DeferReference and DeferCheck may be called during it
        // and put this name in their messages.
        field_ = name;
        used_.insert(name);
        try {
            if (Preparation* prep = Preparing()) {
                // Must finish before the push_back below: references met inside prepare() take the
                // present size of `values` as the index of this value.
                Fields::FieldSetter set = access.prepare(*it, *this);
                prep->values.push_back({self_, name, std::move(set)});
            } else {
                access.read(*it, *this);
            }
        } catch (const nlohmann::json::exception& e) {
            // A wrong JSON type, such as text where a number is read, keeps the library's message
            // and gains the place and the field.
            Fail(e.what());
        }
    }
    void Validate(std::function<std::string()> check) override;

  private:
    Preparation* Preparing() const;

    const Json& json_;
    std::string where_;
    Builder& builder_;
    GameObject* refBase_;
    std::string field_;
    std::set<std::string> used_;
};

class Builder {
  public:
    Builder(Engine& engine, Scene& scene, Preparation* preparing = nullptr)
        : engine_(engine), scene_(scene), preparing_(preparing) {}

    // Shared by the whole build, base scenes and overlays together, so a reference written in a
    // base can lead to an object that the overlay adds.
    std::vector<PendingRef> refs;
    std::vector<PendingCheck> checks;
    std::vector<std::string> namedTemplates;  // by the fields read, for preparing them early
    Preparation* Preparing() const { return preparing_; }

    // Creates one object, or a template's copy, and lays the node's keys over it with Edit, which
    // comes back here for the children. `refBase` is for references written in this node; those in
    // the template's own file start from the template's root.
    GameObject& BuildObject(const Json& node, GameObject* parent, GameObject* refBase,
                            const std::string& file, int depth) {
        if (!node.is_object()) throw SceneError(file + ": an object must be a JSON object");
        GameObject* o = nullptr;
        if (node.contains("template")) {
            const Json& t = node["template"];
            if (!t.is_string()) throw SceneError(file + ": \"template\" must be a name");
            // The object takes its own name at once, so messages about the template's
            // children give the paths they have in the scene.
            std::optional<std::string> name;
            // A name that isn't text is passed over here and refused by Edit, which can then give
            // the object's path.
            if (node.contains("name") && node["name"].is_string())
                name = node["name"].get<std::string>();
            o = &BuildTemplate(t.get<std::string>(), parent, file, depth + 1, name);
        } else {
            std::string name = "GameObject";
            if (node.contains("name")) {
                if (!node["name"].is_string())
                    throw SceneError(file + ": \"name\" must be a string");
                name = node["name"].get<std::string>();
            }
            o = &engine_.CreateDormant(scene_, name, parent);
        }
        Edit(*o, node, refBase, file, depth);
        return *o;
    }

    // Builds from the JSON files. The name is settled from the outside in: first `finalName`, then
    // this file's own "name", then that of the template it builds on, and last the template's file
    // name. An object named "Boss" placed from a template named "Enemy" is "Boss" from the moment
    // it is created.
    GameObject& BuildTemplate(const std::string& name, GameObject* parent, const std::string& from,
                              int depth, std::optional<std::string> finalName = std::nullopt) {
        if (depth > kMaxTemplateDepth)
            throw SceneError(from + ": templates nest too deeply at " + Quote(name) +
                             " (does one contain itself?)");
        const std::string relative = "templates/" + name + ".json";
        if (!Assets::Exists(relative))
            throw SceneError(from + ": no template named " + Quote(name) + " (looked for " +
                             Assets::Path(relative).string() + ")");
        const Json& node = Assets::ReadJson(relative);
        const std::string file = Assets::Path(relative).string();
        if (preparing_) {
            // With an error_code the call doesn't throw when the time can't be read; Stale treats
            // a time it can't read as a change.
            std::error_code ec;
            preparing_->files.emplace_back(Assets::Path(relative), std::filesystem::last_write_time(
                                                                       Assets::Path(relative), ec));
        }
        if (!node.is_object()) throw SceneError(file + ": a template is one JSON object");
        // The template's own references start from its root. A template may
        // build on another ("PlayerSkin1" over "PlayerBase") and edit it.
        Json rest = node;
        GameObject* root = nullptr;
        if (rest.contains("template")) {
            if (!rest["template"].is_string())
                throw SceneError(file + ": \"template\" must be a name");
            if (!finalName && rest.contains("name") && rest["name"].is_string())
                finalName = rest["name"].get<std::string>();
            root = &BuildTemplate(rest["template"].get<std::string>(), parent, file, depth + 1,
                                  finalName);
            rest.erase("template");
        } else {
            root = &engine_.CreateDormant(scene_, finalName ? *finalName : node.value("name", name),
                                          parent);
        }
        // Without this, Edit would put the file's own name back over the one chosen above. The
        // keys are erased from `rest`, a copy, so the JSON that ReadJson handed out stays whole.
        rest.erase("name");
        // The root is its own reference base, so a relative path in a template means the same
        // wherever the copy is placed. A template built on another shares that one's root object,
        // so both files' paths start at the same place.
        Edit(*root, rest, root, file, depth);
        return *root;
    }

    // Applies a node to an object that already exists: a new one, a template's root, or one that
    // an overlay overrides. Components are added before "set" runs, so "set" can reach them.
    // "children" come last, so "set" reaches the children a template or base has made, but not
    // those listed beside it.
    void Edit(GameObject& o, const Json& node, GameObject* refBase, const std::string& file,
              int depth) {
        const std::string where = file + ": object " + Quote(o.Path());
        for (const auto& [key, value] : node.items())
            if (!ObjectKeys().count(key)) throw SceneError(where + ": unknown key " + Quote(key));
        // Each key says what it must be; a transform stays where the physics and the
        // navigation can take it.
        const auto text = [&](const char* key) {
            if (!node[key].is_string()) throw SceneError(where + ": " + Quote(key) + " must be a string");
            return node[key].get<std::string>();
        };
        if (node.contains("name")) o.SetName(text("name"));
        if (node.contains("tag")) o.SetTag(text("tag"));
        if (node.contains("layer")) o.SetLayer(LayerOf(node["layer"], where));
        if (node.contains("active")) {
            if (!node["active"].is_boolean())
                throw SceneError(where + ": \"active\" must be true or false");
            o.SetActive(node["active"].get<bool>());
        }
        if (node.contains("position")) {
            const Vec2 p = ReadVec2(node["position"], where, "position", kWorldReach);
            o.transform().SetLocalPosition(p);
        }
        if (node.contains("rotation")) {
            const Json& r = node["rotation"];
            // Written as "not within the limit" so that a NaN, for which the comparison is false,
            // is refused as well. The limit holds in both directions: -36000 passes and 36001
            // doesn't.
            if (!r.is_number() || !(std::fabs(r.get<double>()) <= kMaxRotation))
                throw SceneError(where + ": \"rotation\" must be a number of degrees from " +
                                 std::to_string(static_cast<int>(-kMaxRotation)) + " to " +
                                 std::to_string(static_cast<int>(kMaxRotation)));
            o.transform().SetLocalRotation(r.get<float>());
        }
        if (node.contains("scale"))
            o.transform().SetLocalScale(ReadVec2(node["scale"], where, "scale", kMaxScale));
        // Made again because "name" may have changed the path, and `where` still holds the old
        // one.
        const std::string here = file + ": object " + Quote(o.Path());
        if (node.contains("components")) {
            if (!node["components"].is_array())
                throw SceneError(here + ": \"components\" must be a list");
            for (const Json& c : node["components"]) AddComponent(o, c, refBase, here);
        }
        if (node.contains("set")) {
            if (!node["set"].is_object())
                throw SceneError(here + ": \"set\" must map components to their fields");
            for (const auto& [target, fields] : node["set"].items())
                SetFields(o, target, fields, refBase, file, here);
        }
        if (node.contains("children")) {
            if (!node["children"].is_array())
                throw SceneError(here + ": \"children\" must be a list");
            // Children keep this node's `refBase`, so a relative path means the same at whatever
            // depth of the tree it is written.
            for (const Json& child : node["children"]) BuildObject(child, &o, refBase, file, depth);
        }
    }

    // To be run after the last object is built. References go first, since a check may look at the
    // fields they fill. The first problem ends the run with a SceneError; otherwise both lists are
    // empty afterwards.
    void ResolveRefs() {
        for (PendingRef& r : refs) {
            if (!r.owner->object) continue;  // removed with its object by an overlay
            GameObject* target = nullptr;
            // A leading slash leaves the template: "/Canvas/PausePanel" is looked up from the
            // roots as "Canvas/PausePanel", while the same path without the slash, written in a
            // template, is looked up from the template's root.
            if (!r.path.empty() && r.path.front() == '/') {
                target = FromRoots(r.path.substr(1));
            } else if (!r.fromRoots) {
                target = r.base ? r.base->Find(r.path) : nullptr;
            } else {
                target = FromRoots(r.path);
            }
            if (!target) throw SceneError(r.where + ": no object at " + Quote(r.path));
            if (const std::string problem = r.assign(target); !problem.empty())
                throw SceneError(r.where + ": " + problem);
        }
        refs.clear();
        for (PendingCheck& c : checks) {
            if (!c.owner->object) continue;
            if (const std::string problem = c.check(); !problem.empty())
                throw SceneError(c.where + ": " + problem);
        }
        checks.clear();
    }

    // Serves new components, "set" entries and ApplyFields alike, so all three refuse unknown
    // fields in the same way. In an ordinary build references and checks just join the lists here,
    // and nothing is complete until ResolveRefs has run.
    void LoadFields(Component& c, const Json& fields, const std::string& where,
                    GameObject* refBase) {
        FieldLoader loader(c, fields, where, *this, refBase);
        loader.Load(c);
    }

  private:
    void AddComponent(GameObject& o, const Json& node, GameObject* refBase,
                      const std::string& where) {
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string())
            throw SceneError(where + ": each component needs a \"type\"");
        const std::string type = node["type"].get<std::string>();
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
        if (!entry) throw SceneError(where + ": unknown component " + Quote(type));
        Component& c = o.AddComponent(entry->make());
        if (preparing_) preparing_->parts.push_back(&c);
        const std::string here = where + ": component " + Quote(type);
        if (node.contains("enabled")) {
            if (!node["enabled"].is_boolean())
                throw SceneError(here + ": \"enabled\" must be true or false");
            c.SetEnabled(node["enabled"].get<bool>());
        }
        LoadFields(c, node, here, refBase);
    }

    // Edits a component that is already there; adding one is the work of "components". When the
    // holder has several of the type, the first in its list is edited and the others stay as they
    // are.
    void SetFields(GameObject& o, const std::string& target, const Json& fields,
                   GameObject* refBase, const std::string& file, const std::string& where) {
        // The last colon divides the target: "Body/Arm:Weapon" gives the path "Body/Arm" and the
        // type "Weapon". Without a colon, "Weapon" is the type and the path is empty.
        const std::size_t colon = target.rfind(':');
        const std::string path = colon == std::string::npos ? "" : target.substr(0, colon);
        const std::string type = colon == std::string::npos ? target : target.substr(colon + 1);
        GameObject* holder = o.Find(path);
        if (!holder) throw SceneError(where + ": \"set\": no child at " + Quote(path));
        for (const auto& c : holder->Components()) {
            if (c->TypeName() != type) continue;
            if (!fields.is_object())
                throw SceneError(where + ": \"set\": " + Quote(target) + " must be an object");
            if (fields.contains("enabled")) {
                if (!fields["enabled"].is_boolean())
                    throw SceneError(where + ": \"set\": " + Quote(target) +
                                     ": \"enabled\" must be true or false");
                c->SetEnabled(fields["enabled"].get<bool>());
            }
            // Named by the object that holds it, which may be a template's child.
            LoadFields(*c, fields,
                       file + ": object " + Quote(holder->Path()) + ": component " + Quote(type),
                       refBase);
            return;
        }
        throw SceneError(where + ": \"set\": no component " + Quote(type) + " on " +
                         Quote(holder->Path()));
    }

    GameObject* FromRoots(const std::string& path) { return FindFromRoots(engine_, scene_, path); }

    // Returns a layer's index. The number 8 is taken as it is and a text is looked up by name; 32,
    // -1 and 2.5 are neither a whole number in range nor a text, so they end in the message about
    // both forms.
    static int LayerOf(const Json& j, const std::string& where) {
        if (j.is_number_integer() && j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() < 32)
            return j.get<int>();
        if (!j.is_string())
            throw SceneError(where + ": \"layer\" must be a layer's name or a number from 0 to 31");
        const std::string name = j.get<std::string>();
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) throw SceneError(where + ": unknown layer " + Quote(name));
        return layer;
    }

    // Takes two numbers, each within `limit` on either side of zero. Negative values are allowed:
    // with kMaxScale, a scale of [-1, 1] passes and [1001, 1] is refused.
    static Vec2 ReadVec2(const Json& j, const std::string& where, const char* key, float limit) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            throw SceneError(where + ": " + Quote(key) + " must be [x, y]");
        for (const Json& c : j)
            if (!(std::fabs(c.get<double>()) <= limit))
                throw SceneError(where + ": " + Quote(key) + " must be [x, y] with each from " +
                                 std::to_string(static_cast<int>(-limit)) + " to " +
                                 std::to_string(static_cast<int>(limit)) + ", not " +
                                 Excerpt(j.dump()));
        // The bounds were tested on the doubles, so narrowing to float happens only with values
        // known to be in range.
        return {j[0].get<float>(), j[1].get<float>()};
    }

    Engine& engine_;
    Scene& scene_;
    Preparation* preparing_;
};

// Null in an ordinary build. Otherwise the loader records setters, references and checks here
// instead of reading into the fields and filling the Builder's lists.
Preparation* FieldLoader::Preparing() const {
    return builder_.Preparing();
}

// Notes the name besides answering the question: this list is what later reaches WarmUp, so a
// template that a field merely names is prepared before its first copy.
bool FieldLoader::TemplateExists(const std::string& name) {
    builder_.namedTemplates.push_back(name);
    return Assets::Exists("templates/" + name + ".json");
}

void FieldLoader::Validate(std::function<std::string()> check) {
    // Such a check concerns the component as a whole, so its message must not carry the name of
    // the field read last.
    field_.clear();
    // A prepared template runs the checks of each copy's own component.
    if (Preparation* prep = Preparing()) {
        // The given `check` is dropped, since it belongs to the scratch scene's component.
        // ResolvePrepared gets the copy's own through OwnChecks.
        prep->checks.push_back({self_, {}, where_});
        return;
    }
    DeferCheck(std::move(check));
}

void FieldLoader::DeferReference(const std::string& path,
                                 std::function<std::string(GameObject*)> assign) {
    if (Preparation* prep = Preparing()) {
        prep->refs.push_back({refBase_, self_, prep->values.size(), path, std::move(assign),
                              where_ + ": field " + Quote(field_)});
        return;
    }
    // A null base is turned into `fromRoots` now, while null can only mean the roots.
    builder_.refs.push_back({refBase_, refBase_ == nullptr, self_->Life(), path, std::move(assign),
                             where_ + ": field " + Quote(field_)});
}

void FieldLoader::DeferCheck(std::function<std::string()> check) {
    if (Preparation* prep = Preparing()) {
        // The null owner marks a check that is kept and run again for each copy. When no field is
        // being read, the message names just the component.
        prep->checks.push_back({nullptr, std::move(check),
                                field_.empty() ? where_ : where_ + ": field " + Quote(field_)});
        return;
    }
    builder_.checks.push_back({self_->Life(), std::move(check),
                               field_.empty() ? where_ : where_ + ": field " + Quote(field_)});
}

// Builds the base first, then lays this file over it: maps, removals, overrides, new objects. As
// new objects come last, "remove" and "override" reach what the base made and not what this file
// adds. One Builder serves the whole chain, so references stay open until the topmost overlay is
// done.
void BuildInto(Engine& engine, Scene& scene, Builder& b, const std::string& name, int depth) {
    const std::string relative = "scenes/" + name + ".json";
    if (!Assets::Exists(relative))
        throw SceneError("no scene named " + Quote(name) + " (looked for " +
                         Assets::Path(relative).string() + ")");
    const std::string file = Assets::Path(relative).string();
    const Json& j = Assets::ReadJson(relative);
    if (!j.is_object()) throw SceneError(file + ": a scene is one JSON object");
    static const std::set<std::string> keys = {"base",   "tilemap",  "tilemaps", "objects",
                                               "remove", "override", "comment"};
    for (const auto& [key, _] : j.items())
        if (!keys.count(key)) throw SceneError(file + ": unknown key " + Quote(key));

    if (j.contains("base")) {
        // The scene asked for has depth 0, so five steps of "base" are allowed and a sixth is
        // refused. This also ends a scene that names itself as its base.
        if (depth > 4) throw SceneError(file + ": overlays nest too deeply");
        if (!j["base"].is_string()) throw SceneError(file + ": \"base\" must be a scene's name");
        BuildInto(engine, scene, b, j["base"].get<std::string>(), depth + 1);
    }
    // A map replaces the base's map of the same name, or joins them.
    std::set<std::string> names;
    if (j.contains("tilemap")) {
        TileMap map = ParseTileMap(j["tilemap"], file + ": tilemap");
        // Holds the names given in this file alone: a name repeated within the file's maps is an
        // error, while one repeated from the base is a replacement.
        names.insert(map.name);
        scene.PutTiles(std::move(map));
    }
    if (j.contains("tilemaps")) {
        const Json& maps = j["tilemaps"];
        if (!maps.is_array()) throw SceneError(file + ": \"tilemaps\" must be a list of maps");
        for (std::size_t i = 0; i < maps.size(); ++i) {
            TileMap map = ParseTileMap(maps[i], file + ": tilemaps[" + std::to_string(i) + "]");
            if (!names.insert(map.name).second)
                throw SceneError(file + ": tilemaps[" + std::to_string(i) +
                                 "]: a second map named " + Quote(map.name));
            scene.PutTiles(std::move(map));
        }
        if (scene.TileMaps().size() > kMaxTileMaps)
            throw SceneError(file + ": " + std::to_string(scene.TileMaps().size()) +
                             " tile maps; a scene holds at most " + std::to_string(kMaxTileMaps));
    }
    // value() returns a copy, and it is kept in a named constant because the loops below walk
    // through it; items() on a temporary would refer to an object already gone.
    const Json removed = j.value("remove", Json::array());
    const Json overrides = j.value("override", Json::object());
    if (!removed.is_array()) throw SceneError(file + ": \"remove\" must be a list of paths");
    if (!overrides.is_object())
        throw SceneError(file + ": \"override\" must map paths to their edits");
    for (const Json& path : removed) {
        // An entry that isn't text is treated like a path that leads nowhere. Both are errors, so
        // an overlay that no longer matches its base is noticed at the load.
        GameObject* o = path.is_string() ? scene.FindPath(path.get<std::string>()) : nullptr;
        if (!o) throw SceneError(file + ": \"remove\": no object at " + Excerpt(path.dump()));
        engine.DestroyNow(*o);
    }
    for (const auto& [path, edit] : overrides.items()) {
        GameObject* o = scene.FindPath(path);
        if (!o) throw SceneError(file + ": \"override\": no object at " + Quote(path));
        if (!edit.is_object())
            throw SceneError(file + ": \"override\": " + Quote(path) + " must be an object");
        // With a null base, references written in an override start from the scene's roots, even
        // when the edited object came from a template.
        b.Edit(*o, edit, nullptr, file, 0);
    }
    if (j.contains("objects")) {
        if (!j["objects"].is_array()) throw SceneError(file + ": \"objects\" must be a list");
        for (const Json& node : j["objects"]) b.BuildObject(node, nullptr, nullptr, file, 0);
    }
}

// A template built once: its objects, components and field values as they
// came out of the files, copied into every instance without JSON or file
// access. References and checks, which depend on where the copy lands, run
// for each copy.
struct PreparedTemplate {
    struct Object {
        std::string name;
        // An index into `objects`, smaller than the object's own, so BuildPrepared finds the
        // parent among the objects it has already made.
        int parent;  // -1: the root
        std::string tag;
        int layer;
        bool active;
        Vec2 position, scale;
        float rotation;
    };
    struct Part {
        int object;
        // The name from the registry's entry; TemplateRootHas compares it with the type asked for.
        std::string type;
        ComponentRegistry::Factory make;
        bool enabled;
        // Indices into PreparedTemplate::values in the order the files gave them; a later value
        // for the same field is set over an earlier one.
        std::vector<std::size_t> values;
    };
    struct Value {
        std::string field;
        Fields::FieldSetter set;
        bool setAfterReferences;  // the field's last value, and it holds references
    };
    struct Reference {
        // Indices: `part` into `parts`, the other two into `objects`. A `base` of -1 stands for
        // the scene's roots.
        int part, base, target;  // target -1: looked up for each copy
        std::size_t value;
        std::string path;
        // Writes into the kept value that `set` copies from, not into a component, which is why
        // ResolvePrepared has to set such values a second time.
        std::function<std::string(GameObject*)> assign;
        std::string where;
    };
    struct Check {
        int own;  // a part's own checks, or -1 for `check`
        std::function<std::string()> check;
        std::string where;
    };
    std::vector<Object> objects;
    std::vector<Part> parts;
    std::vector<Value> values;
    std::vector<Reference> refs;
    std::vector<Check> checks;
    std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> files;
    std::vector<std::string> named;  // the templates its fields name, built only when copied

    // A template file changed since (hot reload while editing, at scene loads only).
    bool Stale() const {
        // A file that is gone or can't be read sets `ec` and counts as changed, so the template is
        // prepared from its files again rather than kept.
        for (const auto& [path, stamp] : files) {
            std::error_code ec;
            if (std::filesystem::last_write_time(path, ec) != stamp || ec) return true;
        }
        return false;
    }
};

// The addresses of a component's fields, by name.
class FieldAddresses final : public Fields {
  public:
    // Null when Describe listed no such field. The addresses belong to the component that was
    // described, so another component needs a new instance of this class.
    void* Of(const std::string& name) const {
        for (const auto& [n, address] : found_)
            if (name == n) return address;
        return nullptr;
    }

  protected:
    void Field(const char* name, const FieldAccess& access) override {
        found_.emplace_back(name, access.address);
    }

  private:
    std::vector<std::pair<const char*, void*>> found_;
};

// A component's own checks, the way Describe lists them.
class OwnChecks final : public Fields {
  public:
    std::vector<std::function<std::string()>> checks;

  protected:
    // Describe is run here for its Validate calls, so the fields aren't asked for.
    bool WantsFields() const override { return false; }
    void Validate(std::function<std::string()> check) override {
        checks.push_back(std::move(check));
    }
};

// Builds the template once from its files in a scratch scene, then rewrites the record so that
// objects, parts and values refer to each other by index, not by pointers to scratch objects that
// end with this function. `named` receives the templates that its fields name.
std::unique_ptr<PreparedTemplate> Prepare(Engine& engine, const std::string& name,
                                          std::vector<std::string>& named) {
    // Declared first so that it is destroyed last: the record and the Builder both hold pointers
    // into it.
    Scene scratch(name, -1);
    Preparation prep;
    Builder b(engine, scratch, &prep);
    GameObject& root = b.BuildTemplate(name, nullptr, "Instantiate", 0);
    named = std::move(b.namedTemplates);

    auto t = std::make_unique<PreparedTemplate>();
    std::map<const GameObject*, int> objectIndex;
    for (const auto& o : scratch.Objects()) {
        // Objects come in creation order and a child is created under an existing parent, so at()
        // finds the parent's index. The scratch scene holds nothing but this template, so the
        // object without a parent is its root.
        const int parent = o->Parent() ? objectIndex.at(o->Parent()) : -1;
        objectIndex[o.get()] = static_cast<int>(t->objects.size());
        const Transform& tr = o->transform();
        t->objects.push_back({o->Name(), parent, o->Tag(), o->Layer(), o->ActiveSelf(),
                              tr.LocalPosition(), tr.LocalScale(), tr.LocalRotation()});
    }
    // BuildPrepared returns the first object as the copy's root, and TemplateRootHas looks at
    // index 0; both depend on this order.
    if (objectIndex.at(&root) != 0) throw std::logic_error("a template's root is made first");
    std::map<const Component*, int> partIndex;
    for (Component* c : prep.parts) {
        partIndex[c] = static_cast<int>(t->parts.size());
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(std::string(c->TypeName()));
        t->parts.push_back(
            {objectIndex.at(&c->gameObject()), entry->name, entry->make, c->Enabled(), {}});
    }
    // Finds which value counts in the end when a field is given more than once. If value 2 comes
    // from "components" and value 5 gives the same field again through "set", the entry ends as 5.
    std::map<std::pair<int, std::string>, std::size_t> lastValue;
    for (std::size_t i = 0; i < prep.values.size(); ++i) {
        const int part = partIndex.at(prep.values[i].owner);
        t->parts[part].values.push_back(i);
        t->values.push_back({prep.values[i].field, std::move(prep.values[i].set), false});
        lastValue[{part, prep.values[i].field}] = i;
    }
    for (Preparation::Reference& r : prep.refs) {
        const int part = partIndex.at(r.owner);
        // A path with a leading slash, or a reference without a base, depends on the scene where
        // the copy lands and is left to ResolvePrepared. Other paths lead to the matching object
        // in each copy, so they are looked up once and kept as an index.
        const bool fromTemplate = r.base && !(!r.path.empty() && r.path.front() == '/');
        GameObject* target = fromTemplate ? r.base->Find(r.path) : nullptr;
        // A path inside the template that leads nowhere, or to an object without what the
        // field takes, would fail every copy: it is the template that is broken, found here,
        // before a scene that names it runs. (Each copy assigns its own again.)
        if (fromTemplate && !target) throw SceneError(r.where + ": no object at " + Quote(r.path));
        if (fromTemplate)
            if (const std::string problem = r.assign(target); !problem.empty())
                throw SceneError(r.where + ": " + problem);
        t->refs.push_back({part, r.base ? objectIndex.at(r.base) : -1,
                           target ? objectIndex.at(target) : -1, r.value, std::move(r.path),
                           std::move(r.assign), std::move(r.where)});
        // An earlier value of the same field stays unmarked: setting it again after the references
        // would put it back over the later one.
        if (lastValue.at({part, t->values[r.value].field}) == r.value)
            t->values[r.value].setAfterReferences = true;
    }
    for (Preparation::Check& c : prep.checks)
        t->checks.push_back(
            {c.own ? partIndex.at(c.own) : -1, std::move(c.check), std::move(c.where)});
    t->files = std::move(prep.files);
    return t;
}

// Every engine's prepared templates, kept for the engine's life.
class PreparedTemplates final : public System {
  public:
    using System::System;

    // Returns the prepared template, building it on first use. The reference holds until Refresh
    // or DropStale drops the entry; adding others doesn't move it, because the map owns each
    // template through a pointer. A template that can't be built throws, and nothing is stored for
    // it.
    const PreparedTemplate& Get(const std::string& name) {
        Refresh();
        if (const auto it = prepared_.find(name); it != prepared_.end()) return *it->second;
        std::vector<std::string> named;
        auto made = Prepare(engine_, name, named);
        made->named = named;
        // Stored before WarmUp runs, so that a template which names this one in turn finds it
        // there instead of preparing it again.
        const PreparedTemplate& t = *(prepared_[name] = std::move(made));
        WarmUp(std::move(named));
        return t;
    }

    // Prepares the templates that a scene or a template names, so their first
    // copy during play reads no file either. Returns why the first broken one
    // cannot be built ("" when none is): a scene that names it is as broken as
    // the template, and is refused before any frame runs. Templates prepared before
    // are walked through again, so a broken one they name is found at every scene
    // that needs it, not only at the first.
    std::string WarmUp(std::vector<std::string> queue) {
        // Ends cycles: if A names B and B names A, the names come up as A, B, A, and the second A
        // is skipped.
        std::set<std::string> seen;
        std::string first;
        while (!queue.empty()) {
            const std::string name = std::move(queue.back());
            queue.pop_back();
            if (!seen.insert(name).second) continue;
            auto it = prepared_.find(name);
            if (it == prepared_.end()) {
                try {
                    std::vector<std::string> named;
                    auto made = Prepare(engine_, name, named);
                    made->named = std::move(named);
                    it = prepared_.emplace(name, std::move(made)).first;
                } catch (const std::exception& e) {
                    // Later failures don't replace the first message, and the templates still in
                    // the queue are prepared all the same.
                    if (first.empty()) first = e.what();
                    continue;
                }
            }
            queue.insert(queue.end(), it->second->named.begin(), it->second->named.end());
        }
        return first;
    }

    // At a scene load: templates whose files changed are prepared again.
    void DropStale() {
        Refresh();
        // A dropped template is built again when it is next asked for. References obtained from
        // Get end with their entries, so this belongs at a scene load and not in the middle of a
        // copy.
        std::erase_if(prepared_, [](const auto& entry) { return entry.second->Stale(); });
    }

  private:
    // Another data folder or overlay may hold other files under the same names.
    void Refresh() {
        // Clears everything instead of asking Stale, which compares times at the old paths and may
        // find those files unchanged after a switch.
        if (generation_ == Assets::Generation()) return;
        generation_ = Assets::Generation();
        prepared_.clear();
    }

    std::map<std::string, std::unique_ptr<PreparedTemplate>> prepared_;
    unsigned generation_ = Assets::Generation();
};
VB_SYSTEM(PreparedTemplates, 10000);

// `fields` must have been filled by the component that is to receive the value, since the setter
// writes straight to the address found there.
void SetValue(const PreparedTemplate::Value& value, const FieldAddresses& fields) {
    void* field = fields.Of(value.field);
    // Describe lists the same fields for every component of a class.
    if (!field) throw std::logic_error("a prepared field \"" + value.field + "\" went missing");
    value.set(field);
}

// Makes the objects, then the components with their values, in recorded order. `made` and `parts`
// must come in empty, because the template's indices are used as positions in them. Fields that
// hold references aren't final until ResolvePrepared has run.
GameObject& BuildPrepared(Engine& engine, Scene& scene, const PreparedTemplate& t,
                          GameObject* parent, std::vector<GameObject*>& made,
                          std::vector<Component*>& parts) {
    for (const PreparedTemplate::Object& o : t.objects) {
        // The root hangs under the caller's `parent`, which may be null. The others find theirs in
        // `made`: an object at index 2 whose parent is 1 uses made[1], added one step earlier.
        GameObject& g = engine.CreateDormant(scene, o.name, o.parent < 0 ? parent : made[o.parent]);
        made.push_back(&g);
        g.SetTag(o.tag);
        g.SetLayer(o.layer);
        g.SetActive(o.active);
        g.transform().SetLocalPosition(o.position);
        g.transform().SetLocalRotation(o.rotation);
        g.transform().SetLocalScale(o.scale);
    }
    for (const PreparedTemplate::Part& p : t.parts) {
        Component& c = made[p.object]->AddComponent(p.make());
        parts.push_back(&c);
        c.SetEnabled(p.enabled);
        // Spares Describe for a component that keeps its defaults.
        if (p.values.empty()) continue;
        FieldAddresses fields;
        c.Describe(fields);
        for (const std::size_t v : p.values) SetValue(t.values[v], fields);
    }
    return *made.front();
}

// The second half of a copy: references are assigned, the values that hold them are set again, and
// then the checks run on the finished fields. Needs the `made` and `parts` that BuildPrepared
// filled from the same template.
void ResolvePrepared(Engine& engine, Scene& scene, const PreparedTemplate& t,
                     const std::vector<GameObject*>& made, const std::vector<Component*>& parts) {
    for (const PreparedTemplate::Reference& r : t.refs) {
        GameObject* target = nullptr;
        // An index leads to this copy's own object. The other two cases search the roots as
        // ResolveRefs does, but at the time of the copy, so they find what the scene holds now.
        if (r.target >= 0) {
            target = made[r.target];
        } else if (!r.path.empty() && r.path.front() == '/') {
            target = FindFromRoots(engine, scene, r.path.substr(1));
        } else if (r.base < 0) {
            target = FindFromRoots(engine, scene, r.path);
        }
        if (!target) throw SceneError(r.where + ": no object at " + Quote(r.path));
        if (const std::string problem = r.assign(target); !problem.empty())
            throw SceneError(r.where + ": " + problem);
    }
    // The kept values now hold this copy's references.
    for (const PreparedTemplate::Part& p : t.parts) {
        bool any = false;
        for (const std::size_t v : p.values) any = any || t.values[v].setAfterReferences;
        if (!any) continue;
        FieldAddresses fields;
        // A part's position in the template is also its component's position in `parts`: for the
        // third part the difference is 2. This needs `p` to be a reference into t.parts, not a
        // copy.
        Component& c = *parts[&p - t.parts.data()];
        c.Describe(fields);
        // The kept values are shared by all copies, so what BuildPrepared set may still be an
        // earlier copy's references. This puts in those just assigned.
        for (const std::size_t v : p.values)
            if (t.values[v].setAfterReferences) SetValue(t.values[v], fields);
    }
    for (const PreparedTemplate::Check& c : t.checks) {
        std::vector<std::function<std::string()>> run;
        if (c.own >= 0) {
            // Describe on the copy's component gives checks bound to that component, so they look
            // at this copy's values.
            OwnChecks own;
            parts[c.own]->Describe(own);
            run = std::move(own.checks);
        } else {
            run.push_back(c.check);
        }
        for (const auto& check : run)
            if (const std::string problem = check(); !problem.empty())
                throw SceneError(c.where + ": " + problem);
    }
}

}  // namespace

// Reads one map and tests it whole, so a map that is returned has rows of equal width, no
// unexplained characters and far edges within kMaxReach. `where` opens the messages, and the try
// block gives the JSON library's errors the same opening, for instance when a legend's "tag" is a
// number.
TileMap ParseTileMap(const Json& j, const std::string& where) {
    TileMap map;
    try {
        if (!j.is_object() || !j.contains("rows") || !j["rows"].is_array())
            throw SceneError(where + ": needs \"rows\", a list of strings");
        static const std::set<std::string> keys = {"name", "cellSize", "origin",
                                                   "rows", "legend",   "comment"};
        for (const auto& [key, _] : j.items())
            if (!keys.count(key)) throw SceneError(where + ": unknown key " + Quote(key));
        if (j.contains("name")) {
            if (!j["name"].is_string()) throw SceneError(where + ": \"name\" must be a string");
            map.name = j["name"].get<std::string>();
        }
        if (j.contains("cellSize") && !j["cellSize"].is_number())
            throw SceneError(where + ": \"cellSize\" must be a number");
        map.cellSize = j.value("cellSize", 1.0f);
        if (!(map.cellSize > 0) || !std::isfinite(map.cellSize))
            throw SceneError(where + ": \"cellSize\" must be above 0");
        if (map.cellSize < TileMap::kMinCellSize)
            throw SceneError(where + ": \"cellSize\" must be at least 1/" +
                             std::to_string(static_cast<int>(1 / TileMap::kMinCellSize)) +
                             " (finer cells give the navigation mesh voxels it cannot grid)");
        // Far out, floats grow too coarse for the physics and the navigation
        // mesh builder (which crashes on a map it cannot grid).
        const std::string farOut = " the map must lie within " +
                                   std::to_string(static_cast<int>(TileMap::kMaxReach)) +
                                   " units of the world's middle";
        if (map.cellSize > TileMap::kMaxCellSize)
            throw SceneError(where + ": \"cellSize\" must be at most " +
                             std::to_string(static_cast<int>(TileMap::kMaxCellSize)));
        if (j.contains("origin")) {
            const Json& o = j["origin"];
            if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number())
                throw SceneError(where + ": \"origin\" must be [x, y]");
            map.origin = {o[0].get<float>(), o[1].get<float>()};
            for (const float c : {map.origin.x, map.origin.y})
                if (!(std::fabs(c) <= TileMap::kMaxReach))
                    throw SceneError(where + ": \"origin\" is too far out:" + farOut);
        }

        const Json& rows = j["rows"];
        const auto side = [](std::size_t n) { return std::to_string(n); };
        if (rows.empty()) throw SceneError(where + ": the map is empty (\"rows\" has no rows)");
        if (rows.size() > TileMap::kMaxSide)
            throw SceneError(where + ": the map is " + side(rows.size()) +
                             " rows high; a map holds at most " + side(TileMap::kMaxSide) +
                             " (split the floor into several maps)");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string at = where + ": row " + side(r);
            if (!rows[r].is_string()) throw SceneError(at + " is not a string");
            map.rows.push_back(rows[r].get<std::string>());
            // The width counts bytes, so a character outside ASCII takes more than one column.
            const std::size_t width = map.rows.back().size();
            // Testing row 0 is enough: an empty row further down differs from row 0's width and is
            // refused by the comparison below.
            if (r == 0 && width == 0) throw SceneError(at + " is empty");
            if (width > TileMap::kMaxSide)
                throw SceneError(at + " is " + side(width) + " wide; a map holds at most " +
                                 side(TileMap::kMaxSide) + " (split the floor into several maps)");
            if (width != map.rows.front().size())
                throw SceneError(at + " is " + side(width) + " wide, row 0 is " +
                                 side(map.rows.front().size()));
        }

        if (j.contains("legend") && !j["legend"].is_object())
            throw SceneError(where + ": \"legend\" must map characters to tile kinds");
        const Json legend = j.value("legend", Json::object());
        static const std::map<std::string, TileKind::Role> roles = {
            {"empty", TileKind::Role::Empty},
            {"floor", TileKind::Role::Floor},
            {"wall", TileKind::Role::Wall},
            {"cover", TileKind::Role::Cover},
            {"marking", TileKind::Role::Marking}};
        for (const auto& [symbol, kind] : legend.items()) {
            // A cell is one byte of its row, so a character outside ASCII can't be a key: in UTF-8
            // it takes two bytes or more.
            if (symbol.size() != 1)
                throw SceneError(where + ": legend keys are single characters, not " +
                                 Quote(symbol));
            const std::string at = where + ": legend " + Quote(symbol);
            if (!kind.is_object()) throw SceneError(at + " must be an object");
            for (const auto& [key, _] : kind.items())
                if (key != "role" && key != "tag" && key != "layer" && key != "look" &&
                    key != "trigger" && key != "comment")
                    throw SceneError(at + ": unknown key " + Quote(key));
            TileKind k;
            // Without a "role" the kind is an empty cell, the same as a space that the legend
            // doesn't list.
            const auto role = roles.find(kind.value("role", "empty"));
            if (role == roles.end())
                throw SceneError(at + ": role is wall, cover, floor, marking or empty");
            k.role = role->second;
            k.tag = kind.value("tag", "Untagged");
            k.layer = kind.value("layer", "Default");
            k.look = kind.value("look", "");
            if (kind.contains("trigger")) {
                const Json& t = kind["trigger"];
                if (!t.is_number() || !(t.get<float>() >= 0.0f) ||
                    t.get<float>() > TileMap::kMaxCellSize)
                    throw SceneError(at + ": \"trigger\" is the trigger area's margin, 0 to " +
                                     std::to_string(static_cast<int>(TileMap::kMaxCellSize)) +
                                     " units");
                k.trigger = t.get<float>();
            }
            if (Layers::NameToLayer(k.layer) < 0)
                throw SceneError(at + ": unknown layer " + Quote(k.layer));
            map.legend[symbol[0]] = k;
        }

        // The far edges too, not only the corner the origin names.
        const float right = map.origin.x + static_cast<float>(map.Width()) * map.cellSize;
        // The origin is the map's top left corner: columns run right and rows run down. From (-10,
        // 5), 20 columns and 8 rows of size 1 end at x = 10 and y = -3.
        const float bottom = map.origin.y - static_cast<float>(map.Height()) * map.cellSize;
        if (!(right <= TileMap::kMaxReach && bottom >= -TileMap::kMaxReach))
            throw SceneError(where + ": its far edge is too far out:" + farOut);

        // Every character is in the legend (a space, when it is not, is an
        // empty cell): a typo in a row is found here, not by a player
        // walking through a hole in a wall.
        for (int r = 0; r < map.Height(); ++r)
            for (int c = 0; c < map.Width(); ++c) {
                const char ch = map.rows[r][c];
                if (ch == ' ' || map.legend.count(ch)) continue;
                const auto u = static_cast<unsigned char>(ch);
                char shown[8];
                // A byte outside printable ASCII is shown by its code: a tab appears as \x09,
                // while a letter stands in quotes. The longest form is four characters and the
                // closing zero, which fits the buffer.
                std::snprintf(shown, sizeof shown, u >= 0x20 && u < 0x7f ? "'%c'" : "\\x%02X", u);
                throw SceneError(where + ": row " + side(r) + ", column " + side(c) +
                                 ": the character " + shown + " is not in the legend");
            }
    } catch (const nlohmann::json::exception& e) {
        throw SceneError(where + ": " + e.what());
    }
    return map;
}

// Two of a class a scene holds once would fight over who runs the level.
void RefuseDoubles(const Scene& scene, const std::string& name) {
    // Remembers the first object seen with each such class. The key is the component's exact
    // class, so a class derived from another counts separately.
    std::map<std::type_index, const GameObject*> seen;
    for (const auto& object : scene.Objects()) {
        for (const auto& c : object->Components()) {
            const Component& component = *c;
            const std::type_index type = typeid(component);
            if (!ComponentRegistry::IsUniqueInScene(type)) continue;
            // emplace leaves an existing entry as it is, so `it` gives the earlier holder, which
            // is the same object when one object carries both.
            const auto [it, fresh] = seen.emplace(type, object.get());
            if (fresh) continue;
            throw SceneError(Assets::Path("scenes/" + name + ".json").string() + ": objects " +
                             Quote(it->second->Path()) + " and " + Quote(object->Path()) +
                             " both have a " + Quote(std::string(ComponentRegistry::NameOf(*c))) +
                             ", which a scene holds only once");
        }
    }
}

// Loads a scene completely or throws, and then the unfinished scene is freed with its pointer. The
// objects are returned without being woken. Templates placed in the scene are built from their
// files by the Builder; the prepared ones are for copies made later.
std::unique_ptr<Scene> Build(Engine& engine, const std::string& name, int buildIndex) {
    // Files edited since the last load are taken now, before the scene reads any.
    Assets::CheckFilesAgain();
    // The tables every scene leans on are read first: a broken one stops the load, naming
    // itself, rather than the first physics step or drawing that reaches for it.
    Layers::Names();
    SortingLayers::Names();
    engine.GetSystem<Localization>().AvailableLocales();
    auto scene = std::make_unique<Scene>(name, buildIndex);
    Builder b(engine, *scene);
    BuildInto(engine, *scene, b, name, 0);
    b.ResolveRefs();
    // Judged on the merged scene, so an overlay may remove the base's holder of such a class and
    // bring its own.
    RefuseDoubles(*scene, name);
    // The maps are tested together, after overlays have replaced or added theirs, because each may
    // be fine alone and the set still impossible to grid.
    if (!scene->TileMaps().empty()) {
        const std::string problem =
            NavMeshData::GridProblem(scene->TileMaps(), Navigation::SettingsOf(*scene));
        if (!problem.empty())
            throw SceneError(Assets::Path("scenes/" + name + ".json").string() +
                             ": the tile maps: " + problem);
    }
    auto& templates = engine.GetSystem<PreparedTemplates>();
    // Must come before WarmUp, which reuses what is in the cache and would otherwise keep
    // templates whose files have been edited.
    templates.DropStale();
    if (const std::string broken = templates.WarmUp(std::move(b.namedTemplates)); !broken.empty())
        throw SceneError(broken);
    return scene;
}

// Copies a prepared template into the parent's scene, or into the active scene without a parent,
// and returns the root after waking it. `placement` goes through SetPosition and SetRotation, not
// the local setters; without it, the template's own local transform stands.
GameObject& Instantiate(Engine& engine, const TemplateRef& templ,
                        std::optional<std::pair<Vec2, float>> placement, GameObject* parent) {
    const PreparedTemplate& prepared = engine.GetSystem<PreparedTemplates>().Get(templ.name);
    Scene& scene = parent ? parent->scene() : engine.ActiveScene();
    std::vector<GameObject*> made;
    std::vector<Component*> parts;
    made.reserve(prepared.objects.size());
    parts.reserve(prepared.parts.size());
    GameObject* root = nullptr;
    try {
        root = &BuildPrepared(engine, scene, prepared, parent, made, parts);
        // Done before references and checks, so a check that looks at the root's position sees the
        // one it will have.
        if (placement) {
            root->transform().SetPosition(placement->first);
            root->transform().SetRotation(placement->second);
        }
        ResolvePrepared(engine, scene, prepared, made, parts);
    } catch (...) {
        // A reference or check that fails takes the whole copy with it before Wake is reached, and
        // the error goes on to the caller.
        if (root) engine.DestroyNow(*root);
        throw;
    }
    // Comes last, so that what runs on waking finds fields, references and position in place.
    engine.Wake({root});
    return *root;
}

// Answers from the prepared data without making a copy, though the first call for a template has
// to prepare it. An inactive root counts as having nothing, a disabled component doesn't count,
// and children aren't searched.
bool TemplateRootHas(Engine& engine, const TemplateRef& templ, std::string_view type) {
    const PreparedTemplate& prepared = engine.GetSystem<PreparedTemplates>().Get(templ.name);
    if (!prepared.objects.front().active) return false;
    return std::any_of(prepared.parts.begin(), prepared.parts.end(), [&](const auto& part) {
        return part.object == 0 && part.enabled && part.type == type;
    });
}

// Sets fields on a component that is already in a scene, under the rules of a scene file: unknown
// fields are refused and those not given keep their values. The Builder lasts for this call alone,
// so its references and checks must be run before it returns. Paths start from the scene's roots.
void ApplyFields(Component& component, const Json& fields, const std::string& where) {
    Builder b(component.gameObject().engine(), component.gameObject().scene());
    b.LoadFields(component, fields, where, nullptr);
    b.ResolveRefs();
}

}  // namespace vb::SceneFile
