/*
 * Drives a Button directly, without a pointer router, and checks what its listeners and bound
 * calls receive. Rig wires a button to a probe that records the operations reaching it, and counts
 * presses and releases through listeners. A press starts with pointerDown, and a pointerUp over
 * the button both releases and clicks, while click does the whole sequence at once. The tests then
 * break that sequence by blocking the button, interrupting a hold or destroying something
 * involved.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serialize/field_access.h"
#include "tests/engine/ui/ui_probe.h"

namespace engine {
namespace {

using testing::UiProbe;
using Calls = std::vector<std::string>;

/// A pause button under a canvas, bound to a probe on another object, after its first frame.
struct Rig {
    // Declared first because the members below are built from it in order, and so that it is
    // destroyed after them. canvas must likewise come before pauseObject, which is parented to it.
    Runtime rt;
    GameObject& canvas = rt.createObject("Canvas");
    GameObject& target = rt.createObject("Target");
    GameObject& pauseObject = rt.createObject("Pause", &canvas.transform());
    UiProbe* probe = target.addComponent<UiProbe>();
    Button* button = pauseObject.addComponent<Button>();
    int presses = 0;
    int releases = 0;

    // The listeners capture this, so a Rig must stay where it was built and not be copied or
    // moved.
    Rig() {
        button->addPressListener([this] { ++presses; });
        button->addReleaseListener([this] { ++releases; });
        rt.step(0.02);
    }
    void bind(std::vector<UiCall> calls) { button->onClick = std::move(calls); }
};

TEST(UiButtonTest, ClickReachesTheBoundOperationWithItsArgumentConverted) {
    struct Case {
        const char* method;
        const char* argument;
        const char* reached;
    } cases[] = {
        {"UiProbe.Ping", "", "Ping"},
        {"UiProbe.Ping", "extra", "Ping"},  // an operation without an argument ignores one
        {"UiProbe.Gear", "3", "Gear 3"},
        {"UiProbe.Gear", "-1", "Gear -1"},
        {"UiProbe.Gear", "", "Gear 0"},  // left out: the kind's zero
        {"UiProbe.Volume", "0.25", "Volume 0.25"},
        {"UiProbe.Volume", "2", "Volume 2"},
        {"UiProbe.Mute", "true", "Mute true"},
        {"UiProbe.Mute", "1", "Mute true"},
        {"UiProbe.Mute", "false", "Mute false"},
        {"UiProbe.Say", "hello there", "Say hello there"},
        {"UiProbe.Say", "3", "Say 3"},  // text stays text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " '" + c.argument + "'");
        // A fresh rig for each row keeps the recorded calls and counters from adding up across
        // cases.
        Rig rig;
        rig.bind({{rig.target.ref(), c.method, c.argument}});
        rig.button->click();
        EXPECT_EQ(rig.probe->calls, Calls{c.reached});
        // click counts as a full press and release, so both listeners hear it once.
        EXPECT_EQ(rig.presses, 1);
        EXPECT_EQ(rig.releases, 1);
        EXPECT_FALSE(rig.button->isPressed());
    }
}

TEST(UiButtonTest, AFailingCallIsLoggedOnceAndTheOthersStillRun) {
    Log::setEcho(false);
    Rig rig;
    GameObject& gone = rig.rt.createObject("Gone");
    rig.rt.destroy(gone);
    // Taken between destroy and the step, while the object can still be used. After the step the
    // reference tests false, which the assertion confirms before the row relies on it.
    Ref<GameObject> goneRef = gone.ref();
    rig.rt.step(0.02);
    ASSERT_FALSE(goneRef);

    const Ref<GameObject> t = rig.target.ref();
    rig.bind({
        {t, "UiProbe.Ping", ""},
        {t, "Missing.Ping", ""},
        {t, "UiProbe.Gear", "second"},
        {t, "UiProbe.Jam", ""},
        {goneRef, "UiProbe.Ping", ""},
        {t, "", ""},  // an unfilled row: nothing to call, nothing to report
        {t, "UiProbe.Say", "last"},
    });
    const std::uint64_t before = Log::lastSerial();
    rig.button->click();
    Log::setEcho(true);

    EXPECT_EQ(rig.probe->calls, (Calls{"Ping", "Say last"}));
    // The button is named by its path from the root. The index in each message counts rows from
    // zero.
    const std::string prefix = "Button on 'Canvas/Pause': ";
    for (const std::string line : {
             "onClick[1] Missing.Ping: 'Target' has no Missing",
             "onClick[2] UiProbe.Gear: argument 'second' is not a whole number",
             "onClick[3] UiProbe.Jam: UiProbe.Jam on 'Target' failed: jammed",
             "onClick[4] UiProbe.Ping: the target object does not exist",
         }) {
        EXPECT_TRUE(Log::containsSince(prefix + line, before)) << line;
    }
    // Of seven rows, two reach the probe and one is unfilled, leaving four to report. The exact
    // count catches duplicate or extra lines that the search above would miss.
    EXPECT_EQ(Log::linesSince(before).size(), 4u);
}

TEST(UiButtonTest, PressesAreIgnoredWhileTheButtonCannotBePressed) {
    struct Case {
        const char* why;
        std::function<void(Rig&)> make;
    } cases[] = {
        {"not interactable", [](Rig& r) { r.button->setInteractable(false); }},
        {"disabled", [](Rig& r) { r.button->setEnabled(false); }},
        {"its object hidden", [](Rig& r) { r.pauseObject.setActive(false); }},
        {"its parent hidden", [](Rig& r) { r.canvas.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Rig rig;
        rig.bind({{rig.target.ref(), "UiProbe.Ping", ""}});
        c.make(rig);
        // Tries the pointer route and then the direct click, since both have to respect the
        // blocked state.
        rig.button->pointerDown();
        EXPECT_FALSE(rig.button->isPressed());
        rig.button->pointerUp(true);
        rig.button->click();
        EXPECT_TRUE(rig.probe->calls.empty());
        EXPECT_EQ(rig.presses, 0);
        EXPECT_EQ(rig.releases, 0);
    }
}

TEST(UiButtonTest, AHeldButtonIsReleasedOnceWhenItCanNoLongerBePressed) {
    struct Case {
        const char* how;
        std::function<void(Rig&)> make;
    } cases[] = {
        {"its parent hidden", [](Rig& r) { r.canvas.setActive(false); }},
        {"disabled", [](Rig& r) { r.button->setEnabled(false); }},
        {"made non-interactable", [](Rig& r) { r.button->setInteractable(false); }},
        {"destroyed", [](Rig& r) { r.rt.destroy(r.pauseObject); }},
        {"interactable written off by the runner",
         [](Rig& r) {
             std::string error;
             // Writes the field itself and bypasses setInteractable, so the button gets no call
             // telling it of the change.
             ASSERT_TRUE(writeField(r.pauseObject, "Button.interactable", false, error)) << error;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Rig rig;
        rig.bind({{rig.target.ref(), "UiProbe.Ping", ""}});
        rig.button->pointerDown();
        ASSERT_TRUE(rig.button->isPressed());
        ASSERT_EQ(rig.presses, 1);

        // One case destroys the button, which would leave the raw pointer in rig dangling. The
        // reference turns false instead, and the checks below are skipped for that case.
        const Ref<Button> button = rig.button;
        c.make(rig);
        // Gives the destroyed object and the directly written field a frame to take effect before
        // releases are counted.
        rig.rt.step(0.02);
        EXPECT_EQ(rig.releases, 1);
        if (button) {
            EXPECT_FALSE(button->isPressed());
            button->pointerUp(true);  // the finger lifts later: no click, no second release
        }
        EXPECT_EQ(rig.releases, 1);
        EXPECT_TRUE(rig.probe->calls.empty());
    }
}

TEST(UiButtonTest, ReleasingOutsideDoesNotClickAndOwnedListenersEndWithTheirOwner) {
    Rig rig;
    rig.bind({{rig.target.ref(), "UiProbe.Ping", ""}});
    GameObject& pedals = rig.rt.createObject("Pedals");
    int heardByPedals = 0;
    // Passing pedals ties the listener to that object's lifetime, unlike the listeners that Rig
    // adds without an owner.
    rig.button->addPressListener(pedals, [&heardByPedals] { ++heardByPedals; });

    rig.button->pointerDown();
    rig.button->pointerUp(false);
    EXPECT_EQ(rig.releases, 1);
    EXPECT_TRUE(rig.probe->calls.empty());
    EXPECT_EQ(heardByPedals, 1);

    rig.rt.destroy(pedals);
    rig.rt.step(0.02);
    // This is a second press, so a listener that survived its owner would raise the count to 2.
    rig.button->click();
    EXPECT_EQ(rig.probe->calls, Calls{"Ping"});
    EXPECT_EQ(heardByPedals, 1);
}

}  // namespace
}  // namespace engine
