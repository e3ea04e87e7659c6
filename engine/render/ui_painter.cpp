/*
 * Draws a scene's widgets as shapes, pictures and text in an ImGui draw list. paintUi makes one
 * Painter for the call and feeds it objects in draw order; paint gets the object's rectangle,
 * opacity and scale from drawnRectOf, then draws image or button, slider and text, later parts
 * over earlier ones. Layout stays in canvas units until px and the viewport's scale turn it into
 * window units, except in paintText, which lays out its lines in window units. Painter keeps
 * nothing from one object to the next.
 */
#include "engine/render/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/animation.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Tints of the pressed and switched-off looks, multiplied into the widget's colour.
constexpr Vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
// The alpha of 0.5 halves the widget's opacity too; paint applies that alpha alone to a button's
// label, so the text fades but keeps its colour.
constexpr Vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// The background of a button that has no enabled Image to draw in its place.
constexpr Vec4 kPlainButton{0.86f, 0.86f, 0.86f, 1.0f};
constexpr Vec4 kSliderTrack{0.25f, 0.25f, 0.28f, 0.9f};
constexpr Vec4 kSliderFill{0.95f, 0.62f, 0.15f, 1.0f};
constexpr Vec4 kSliderKnob{0.97f, 0.97f, 0.97f, 1.0f};

// The pivot is a fraction of the layout rectangle, measured from its min corner: with x = 100,
// width = 200 and pivot.x = 0.25 the point is at 150. An object without a RectTransform pivots
// about its centre.
Vec2 pivotPointOf(const GameObject& object) {
    const Rect r = canvasRectOf(object);
    const Vec2 pivot = object.getComponent<RectTransform>()
                           ? object.getComponent<RectTransform>()->pivot
                           : Vec2(0.5f);
    return Vec2(r.x, r.y) + pivot * Vec2(r.width, r.height);
}

// Colour alpha and widget alpha multiply, so 0.5 drawn at 0.5 ends up at 0.25.
ImU32 toColor(Vec4 c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a * alpha)));
}

class Painter {
public:
    Painter(const CanvasViewport& viewport, ImDrawList& list, ImFont* font,
            const SpritePictures& pictures)
        : v_(viewport), list_(list), font_(font), pictures_(pictures) {}

    void paint(const GameObject& object) {
        const DrawnRect d = drawnRectOf(object);
        // A fully faded widget adds nothing to the draw list, and its sprite is not looked up.
        if (d.alpha <= 0.0f) return;
        const Button* button = object.getComponent<Button>();
        const Image* image = object.getComponent<Image>();
        const Vec4 tint = button ? selectableTint(*button) : Vec4(1.0f);
        // An enabled Image takes the place of the plain button shape, so a button with both shows
        // the image alone, tinted by the button's state.
        if (image && image->enabled()) {
            paintImage(*image, d, tint);
        } else if (button && button->enabled()) {
            rect(d.min, d.max, kPlainButton * tint, d.alpha, 6.0f);
        }
        if (const Slider* slider = object.getComponent<Slider>(); slider && slider->enabled())
            paintSlider(*slider, d);
        if (const Text* text = object.getComponent<Text>(); text && text->enabled()) {
            // A switched-off button's own label fades with it, so it reads as locked.
            DrawnRect label = d;
            if (button && !button->interactable()) label.alpha *= kDisabledTint.a;
            paintText(*text, label);
        }
    }

private:
    // Interactable is tested first, so a widget switched off while held down shows the disabled
    // look, not the pressed one.
    static Vec4 selectableTint(const Selectable& s) {
        if (!s.interactable()) return kDisabledTint;
        return s.isPressed() ? kPressedTint : Vec4(1.0f);
    }

    // Converts points only. Lengths such as a rounding, a radius or a font size must be multiplied
    // by v_.scale separately.
    ImVec2 px(Vec2 canvas) const {
        const Vec2 w = v_.toWindow(canvas);
        return ImVec2(w.x, w.y);
    }

    void rect(Vec2 min, Vec2 max, Vec4 color, float alpha, float rounding = 0.0f) {
        list_.AddRectFilled(px(min), px(max), toColor(color, alpha), rounding * v_.scale);
    }

    /// The part `min`..`max` of the image drawn over `d`: its picture when it has one,
    /// else its plain colour.
    void fill(Vec2 min, Vec2 max, const DrawnRect& d, Vec4 color,
              const std::optional<SpritePicture>& picture) {
        if (!picture) {
            rect(min, max, color, d.alpha);
            return;
        }
        // The picture is laid over the whole of `d` and the clip cuts it to min..max, so a partly
        // filled image reveals more of its picture instead of squeezing it. The clip also stays
        // within the one already in force, and each push needs its pop or later widgets would be
        // cut as well.
        list_.PushClipRect(px(min), px(max), true);
        list_.AddImage(
            reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(picture->glTexture)),
            px(d.min), px(d.max), ImVec2(picture->uvTopLeft.x, picture->uvTopLeft.y),
            ImVec2(picture->uvBottomRight.x, picture->uvBottomRight.y), toColor(color, d.alpha));
        list_.PopClipRect();
    }

    void paintImage(const Image& image, const DrawnRect& d, Vec4 tint) {
        const Vec4 color = image.color * tint;
        std::optional<SpritePicture> picture;
        if (!image.sprite.empty() && pictures_) picture = pictures_(image.sprite);
        // Texture name 0 means no texture in OpenGL, so such a picture counts as missing and the
        // plain colour is drawn.
        if (picture && picture->glTexture == 0) picture.reset();
        // Simple images ignore fillAmount and fillMethod.
        if (image.type == ImageType::Simple) {
            fill(d.min, d.max, d, color, picture);
            return;
        }
        const float amount = image.fillAmount();
        if (amount <= 0.0f) return;
        Vec2 min = d.min, max = d.max;
        const Vec2 size = d.max - d.min;
        switch (image.fillMethod) {
            case FillMethod::Horizontal:
                // For x from 100 to 300 and an amount of 0.25, origin 1 keeps the right end, 250
                // to 300; any other origin keeps the left end, 100 to 150.
                if (image.fillOrigin == 1)
                    min.x = max.x - size.x * amount;
                else
                    max.x = min.x + size.x * amount;
                fill(min, max, d, color, picture);
                return;
            case FillMethod::Vertical:
                // Origin 0 is the bottom edge; y grows downwards on the canvas.
                if (image.fillOrigin == 1)
                    max.y = min.y + size.y * amount;
                else
                    min.y = max.y - size.y * amount;
                fill(min, max, d, color, picture);
                return;
            case FillMethod::Radial360:
                paintRadial(image, d, color, amount);
                return;
        }
    }

    void paintRadial(const Image& image, const DrawnRect& d, Vec4 color, float amount) {
        // Angles in window space (y down): the origin's direction, then a sweep that
        // runs clockwise on screen when fillClockwise.
        static constexpr float kOriginAngle[4] = {kPi * 0.5f, 0.0f, -kPi * 0.5f, kPi};
        // An origin outside 0 to 3 is clamped, so the table is never read out of bounds. With y
        // down, 0 starts at the bottom, 1 at the right, 2 at the top and 3 at the left.
        const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
        // With y down a growing angle turns clockwise on screen, hence the positive sign for
        // clockwise. An amount of 0.75 sweeps 270 degrees, drawn below as two fans of 135.
        const float sweep = 2.0f * kPi * amount * (image.fillClockwise ? 1.0f : -1.0f);
        const Vec2 c = (d.min + d.max) * 0.5f;
        const Vec2 half = (d.max - d.min) * 0.5f;
        // A radius that reaches the corners, clipped to the rectangle, fills it as a square.
        const float reach = std::sqrt(2.0f);
        list_.PushClipRect(px(d.min), px(d.max), true);
        // ImGui fills convex paths only; a sweep past half a turn is drawn as two halves.
        if (amount > 0.5f) {
            fan(c, half * reach, start, sweep * 0.5f, color, d.alpha);
            fan(c, half * reach, start + sweep * 0.5f, sweep * 0.5f, color, d.alpha);
        } else {
            fan(c, half * reach, start, sweep, color, d.alpha);
        }
        list_.PopClipRect();
    }

    // Draws one sector: the centre, then 33 points along the arc, both ends included. `radius` is
    // given per axis, so the arc is an ellipse when the rectangle is not square. The sweep must
    // not pass half a turn, or the path is no longer convex. PathFillConvex also clears the path,
    // which leaves it empty for the next fan.
    void fan(Vec2 c, Vec2 radius, float start, float sweep, Vec4 color, float alpha) {
        constexpr int kSteps = 32;
        list_.PathLineTo(px(c));
        for (int i = 0; i <= kSteps; ++i) {
            const float a = start + sweep * static_cast<float>(i) / kSteps;
            list_.PathLineTo(px(c + Vec2(std::cos(a), std::sin(a)) * radius));
        }
        list_.PathFillConvex(toColor(color, alpha));
    }

    void paintSlider(const Slider& slider, const DrawnRect& d) {
        const Vec4 tint = selectableTint(slider);
        const float h = d.max.y - d.min.y;
        // The track is the middle 30% of the height: for h = 40 it is 12 high, and its rounding of
        // 6 makes the ends half circles.
        const Vec2 trackMin(d.min.x, d.min.y + h * 0.35f), trackMax(d.max.x, d.max.y - h * 0.35f);
        rect(trackMin, trackMax, kSliderTrack * tint, d.alpha, h * 0.15f);
        // Fill and knob share this x, so the fill ends under the knob's centre. A track from 100
        // to 300 at a normalized value of 0.25 puts it at 150. The knob is drawn last to cover
        // that end, and at either limit it reaches past the rectangle by its radius.
        const float x = d.min.x + (d.max.x - d.min.x) * slider.normalizedValue();
        rect(trackMin, Vec2(x, trackMax.y), kSliderFill * tint, d.alpha, h * 0.15f);
        list_.AddCircleFilled(px(Vec2(x, (d.min.y + d.max.y) * 0.5f)), h * 0.45f * v_.scale,
                              toColor(kSliderKnob * tint, d.alpha));
    }

    void paintText(const Text& text, const DrawnRect& d) {
        if (text.text.empty() || !font_) return;
        // A font size below 1 counts as 1. Size 20 on a widget scaled by 1.5 in a viewport of
        // scale 2 is drawn at 60.
        const float size = static_cast<float>(std::max(text.fontSize, 1)) * d.scale * v_.scale;
        const ImU32 color = toColor(text.color, d.alpha);
        std::string_view all = text.text;
        // Must agree with the loop below, which also counts an empty line after a trailing
        // newline; otherwise the block would sit off centre.
        int lines = 1 + static_cast<int>(std::count(all.begin(), all.end(), '\n'));
        const ImVec2 min = px(d.min), max = px(d.max);
        // Lines are centred as a block vertically, and placed in the rectangle by alignment.
        float y = (min.y + max.y) * 0.5f - size * static_cast<float>(lines) * 0.5f;
        // The clip is one font size wider than the rectangle on every side, so text that slightly
        // overflows still shows while long text is cut.
        list_.PushClipRect(ImVec2(min.x - size, min.y - size), ImVec2(max.x + size, max.y + size),
                           true);
        while (true) {
            // find gives npos on the last line; min turns that into the remaining length, which
            // also ends the loop.
            const std::size_t end = std::min(all.find('\n'), all.size());
            const std::string_view line = all.substr(0, end);
            const ImVec2 extent =
                font_->CalcTextSizeA(size, 1.0e9f, 0.0f, line.data(), line.data() + line.size());
            float x = min.x;
            if (text.alignment == TextAlignment::Center) x = (min.x + max.x - extent.x) * 0.5f;
            if (text.alignment == TextAlignment::Right) x = max.x - extent.x;
            list_.AddText(font_, size, ImVec2(x, y), color, line.data(), line.data() + line.size());
            y += size;
            if (end >= all.size()) break;
            all.remove_prefix(end + 1);
        }
        list_.PopClipRect();
    }

    // The references are borrowed, so a Painter must not outlive the arguments of the paintUi call
    // that made it.
    const CanvasViewport& v_;
    ImDrawList& list_;
    // May be null, in which case text is not drawn.
    ImFont* font_;
    const SpritePictures& pictures_;
};

}  // namespace

// Walks from the object up to the root, applying each level's scale and offset to the rectangle so
// far. That order lets each level use its pivot from the plain layout, because nothing above it
// has been applied yet. A root that carries a Canvas ends the walk before its scale, pose or pulse
// count.
DrawnRect drawnRectOf(const GameObject& object) {
    const Rect r = canvasRectOf(object);
    DrawnRect d{Vec2(r.x, r.y), Vec2(r.x + r.width, r.y + r.height), 1.0f, 1.0f};
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // The canvas root's own scale is the window mapping's business, not the layout's.
        if (o.getComponent<Canvas>() && !t->parent()) break;
        Vec2 scale(t->localScale());
        Vec2 offset(0.0f);
        if (const Animator* a = o.getComponent<Animator>(); a && a->isActiveAndEnabled()) {
            const AnimatorPose pose = a->currentPose();
            scale *= Vec2(pose.scale);
            offset += pose.offset;
            d.alpha *= pose.alpha;
        }
        if (const Animation* a = o.getComponent<Animation>(); a && a->isPlaying())
            scale *= Vec2(a->currentScale());
        // Nothing moves at this level, so the pivot lookup is skipped; a pose that only fades has
        // already been multiplied into alpha.
        if (scale == Vec2(1.0f) && offset == Vec2(0.0f)) continue;
        const Vec2 p = pivotPointOf(o);
        // Scaling about the pivot: 100 to 200 with pivot 150 and scale 2 becomes 50 to 250. The
        // offset is added afterwards, so the object's own scale does not stretch it, but those of
        // its ancestors do.
        d.min = p + (d.min - p) * scale + offset;
        d.max = p + (d.max - p) * scale + offset;
        d.scale *= std::abs(scale.y);
    }
    // A negative scale mirrors the rectangle and swaps its edges; min must stay below max for the
    // clips and for the sizes taken from the difference.
    if (d.min.x > d.max.x) std::swap(d.min.x, d.max.x);
    if (d.min.y > d.max.y) std::swap(d.min.y, d.max.y);
    return d;
}

void paintUi(const Scene& scene, const CanvasViewport& viewport, ImDrawList& drawList, ImFont* font,
             const SpritePictures& pictures) {
    if (viewport.scale <= 0.0f) return;
    Painter painter(viewport, drawList, font, pictures);
    for (const GameObject* object : uiDrawOrder(scene)) painter.paint(*object);
}

}  // namespace engine
