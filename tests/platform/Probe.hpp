#pragma once
// A component that writes down every hook the engine calls on it.
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"

namespace vb::test {

class Probe : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string label = "probe";
    int frames = 0;
    int physicsSteps = 0;  // counted, not noted: their number depends on the frame time

    void Describe(Fields& f) override {
        f("label", label)("frames", frames);
        f.Operation("Ping", &Probe::Ping);
    }
    void Ping() { Note("Ping"); }

    void OnCreate() override { Note("OnCreate"); }
    void OnActivated() override { Note("OnActivated"); }
    void OnStart() override { Note("OnStart"); }
    void OnPhysicsStep() override { ++physicsSteps; }
    void OnFrame() override {
        ++frames;
        Note("OnFrame");
    }
    void OnAfterFrame() override { Note("OnAfterFrame"); }
    void OnDeactivated() override { Note("OnDeactivated"); }
    void OnDestroyed() override { Note("OnDestroyed"); }

    void Note(const std::string& what) {
        if (log) log->push_back(label + "." + what);
    }
};

}  // namespace vb::test
