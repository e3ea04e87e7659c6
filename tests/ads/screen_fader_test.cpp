// The fader moves the colour of its object's picture on the real clock.

#include <gtest/gtest.h>

#include "ads/screen_fader.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/visual/sprite_renderer.h"

namespace {

using engine::Vec4;

bool near(Vec4 a, Vec4 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec4(1e-5f)));
}

TEST(ScreenFaderTest, FadesTheSpriteRendererElseTheImageOnTheRealClock) {
    struct Case {
        const char* what;
        bool image, sprite;
        bool imageMoves, spriteMoves;
    };
    const Case cases[] = {
        {"image alone", true, false, true, false},
        {"sprite renderer alone", false, true, false, true},
        {"both: the sprite renderer", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime rt;
        engine::GameObject& o = rt.createObject("Icon");
        auto* image = c.image ? o.addComponent<engine::Image>() : nullptr;
        auto* sprite = c.sprite ? o.addComponent<engine::SpriteRenderer>() : nullptr;
        auto* fader = o.addComponent<ScreenFader>();
        rt.step(0.02);
        rt.time().setTimeScale(0.0f);
        fader->FadeToBlack(0.5f);
        // One 0.2 s frame at 0.5 per second covers a tenth of the way to clear black.
        rt.step(0.2);
        const Vec4 faded(0.9f, 0.9f, 0.9f, 0.9f);
        EXPECT_EQ(image && near(image->color, faded), c.imageMoves);
        EXPECT_EQ(sprite && near(sprite->color, faded), c.spriteMoves);
        EXPECT_EQ(image && near(image->color, Vec4(1.0f)), c.image && !c.imageMoves);

        fader->FadeToClear(1.0f);
        rt.step(0.2);  // a fifth of the way back to opaque white
        const Vec4 back = faded + (Vec4(1.0f) - faded) * 0.2f;
        EXPECT_EQ(image && near(image->color, back), c.imageMoves);
        EXPECT_EQ(sprite && near(sprite->color, back), c.spriteMoves);
        EXPECT_FALSE(fader->DoFade);
        EXPECT_TRUE(fader->UnDoFade);
    }
}

}  // namespace
