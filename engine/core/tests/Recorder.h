#pragma once
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace engine::testing {

// Writes "label:Hook" for every lifecycle hook it receives into a shared journal.
class Recorder : public Component {
public:
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "?";

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(label + ":" + hook);
    }
};

// Journal bound to Recorder for the lifetime of a test.
struct Journal {
    std::vector<std::string> lines;
    Journal() { Recorder::journal = &lines; }
    ~Journal() { Recorder::journal = nullptr; }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

inline Recorder* AddRecorder(GameObject* go, std::string label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = std::move(label);
    return r;
}

} // namespace engine::testing
