#pragma once
// The delivery zone that ends a level in success. The truck that drives in is frozen,
// the view switches to the final camera and a base reward is paid at once (more on the
// later levels). Five seconds on, the points panel counts up three amounts drawn at the
// zone's first frame (time, stunts, bonus), paying each as its count completes; two
// seconds after the last one the next level is unlocked, the completion panel shows and
// the game-over ads run.
//
// Every "Player" contact is an arrival: a second one pays the base reward again and
// runs the counts once more (each ends at once, paying the last count shown), and the
// completion again, without unlocking a further level.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
class Animator;
class Slider;
class Text;
}  // namespace engine

class ParkingbarScript final : public engine::Behaviour {
    HR_COMPONENT(ParkingbarScript)

    static constexpr int kBaseReward = 300;
    static constexpr int kMidLevelsFirst = 5;  ///< levels 5 to 8 pay kMidLevelsSupplement
    static constexpr int kMidLevelsLast = 8;
    static constexpr int kMidLevelsSupplement = 200;
    static constexpr int kLateLevelsSupplement = 700;  ///< levels 9 and above
    static constexpr float kPointsDelaySeconds = 5.0f;
    static constexpr float kCompletionDelaySeconds = 2.0f;
    // Count rates, slider units per second of game time.
    static constexpr float kTimeRate = 40.0f;
    static constexpr float kStuntsRate = 50.0f;
    static constexpr float kBonusRate = 40.0f;
    // Ranges of the drawn targets, both ends included.
    static constexpr int kTimeMin = 20, kTimeMax = 100;
    static constexpr int kStuntsMin = 30, kStuntsMax = 149;
    static constexpr int kBonusMin = 10, kBonusMax = 49;

    engine::Ref<engine::GameObject> ParkingBar;
    engine::Ref<engine::Slider> PBar;
    engine::Ref<engine::GameObject> CompletePanel;
    engine::Ref<engine::GameObject> rcpanel;
    engine::Ref<engine::GameObject> PointsPanel;
    engine::Ref<engine::Slider> TimeSlider;
    engine::Ref<engine::Slider> StuntsSlider;
    engine::Ref<engine::Slider> BonusSlider;
    engine::Ref<engine::Text> TTimeText;
    engine::Ref<engine::Text> SStuntsText;
    engine::Ref<engine::Text> BBonusText;
    engine::Ref<engine::Text> cashEarned;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> vhxcam;
    engine::Ref<engine::GameObject> finalCam;
    engine::Ref<engine::GameObject> shashka;
    bool unlockL = true;  ///< this zone may still advance the level progress
    bool tslider = false;
    bool sslider = false;
    bool bslider = false;
    int Timer = 0;
    int stunter = 0;
    int bonuser = 0;
    int dumpingvalue = 0;         ///< the count last shown
    int cashnmber = kBaseReward;  ///< the total shown at the end (without the supplement)

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    engine::Routine Ddelay();
    engine::Routine completed();

    void describe(engine::Visitor& v) override;

private:
    void drawTargets();
    void arrive(engine::GameObject& truck);
    void payLevelReward();
    /// One frame of a running count; true when its slider had reached the target.
    bool countStep(engine::Slider* slider, int target, float rate, engine::Text* label);
    void pay(int amount);
    void advanceLevelProgress();
};
