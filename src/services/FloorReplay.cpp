#include "services/FloorReplay.hpp"

#include <vector>

#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

// Before the run's record: a scene that ends a replay ends it before the record sees the scene.
VB_SYSTEM(FloorReplay, 6);

namespace {
// What beating a floor's fight leaves in the save: lowered again for a replay,
// so that its enemies or its boss are there to beat.
struct Fight {
    int code;
    std::vector<bool SaveData::*> beaten;  // set when beaten; lowered for the replay
    std::vector<bool SaveData::*> closed;  // lowered while it is fought
};

const std::vector<Fight>& Fights() {
    static const std::vector<Fight> fights = {
        {6, {&SaveData::arena1Completed}, {&SaveData::arena1DoorOpened}},
        {7, {&SaveData::arena2Completed}, {&SaveData::arena2DoorOpened}},
        {8, {&SaveData::arena3Completed}, {&SaveData::arena3DoorOpened}},
        {9, {&SaveData::arena4Completed}, {&SaveData::arena4DoorOpened}},
        {10, {&SaveData::boss01Dead, &SaveData::alarmTriggered}, {}},
    };
    return fights;
}
}  // namespace

FloorReplay::~FloorReplay() {
    if (Running()) SaveSystem::SetWriteFilter({});
}

FloorReplay& FloorReplay::Get() {
    return Engine::Current().GetSystem<FloorReplay>();
}

std::optional<int> FloorReplay::Code() const {
    return Running() ? std::optional<int>(code_) : std::nullopt;
}

SaveData FloorReplay::FloorStart(const SaveData& save, int code, Vec2 spawn) {
    SaveData start = save;
    start.dereDeviScene = code;
    start.lastChackPointPos = {spawn.x, spawn.y};
    for (const Fight& fight : Fights()) {
        if (fight.code != code) continue;
        for (bool SaveData::*flag : fight.beaten) start.*flag = false;
        for (bool SaveData::*flag : fight.closed) start.*flag = false;
    }
    return start;
}

bool FloorReplay::Start(int code, Vec2 spawn, bool isPC) {
    const std::optional<std::string> scene = SceneCatalogue::SceneName(code, isPC);
    if (!scene) return false;
    if (Running()) End();
    story_ = SaveSystem::LocalData();
    code_ = code;
    scene_ = *scene;
    SaveSystem::LocalData() = FloorStart(*story_, code, spawn);
    SaveSystem::SetWriteFilter([this](const SaveData& live) { return Written(live); });
    GameManager::Instance()->SceneLoadManager()->LoadFloor(code, isPC);
    return true;
}

SaveData FloorReplay::Written(const SaveData& live) const {
    if (!story_) return live;
    SaveData written = *story_;
    written.KeepPlayersOwn(live);
    return written;
}

void FloorReplay::Leave() {
    GameManager::Instance()->SceneLoadManager()->LoadScene(std::string(SceneCatalogue::kMenu));
}

// Any scene but the floor itself (a death or a restart loads it again) ends it.
void FloorReplay::SceneBuilt(Scene& scene) {
    if (Running() && scene.Name() != scene_) End();
}

void FloorReplay::End() {
    SaveData back = Written(SaveSystem::LocalData());
    SaveSystem::SetWriteFilter({});
    story_.reset();
    code_ = 0;
    scene_.clear();
    SaveSystem::LocalData() = std::move(back);
    SaveSystem::Save();
}

}  // namespace vb
