/*
 * Lets tests observe the runtime from inside. Each hook passes its name to one helper, which
 * appends "label.hook" to a journal the test owns; several recorders can share a journal, so its
 * order is the order of calls across objects. Two flags add a failing update and a routine that
 * notes itself once a frame.
 */
#pragma once
// A behaviour that writes every hook it receives into a shared journal.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine::testing {

class Recorder : public Behaviour {
    HR_COMPONENT(Recorder)

    std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    bool throwInUpdate = false;
    bool routineAtStart = false;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override {
        note("start");
        if (routineAtStart) startRoutine("everyFrame");
    }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        // The entry is written before the throw, so a failing update still shows in the journal.
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void describe(Visitor& v) override {
        v.routine("everyFrame", [this] { return everyFrame(); });
    }

    Routine everyFrame() {
        for (;;) {
            note("routine");
            co_await nextFrame();
        }
    }

private:
    void note(const char* what) {
        // Without a journal the hooks do nothing, so a recorder may run before a test gives it
        // one.
        if (journal) journal->push_back(label + "." + what);
    }
};

}  // namespace engine::testing
