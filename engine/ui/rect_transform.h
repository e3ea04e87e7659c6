#pragma once
// Where a widget sits on its canvas.
//
// Canvas coordinates: the reference canvas is 1280 x 720 units (or the size its
// Canvas names), origin at the top-left corner, x to the right and y DOWN. The same
// holds inside a parent: an anchor or pivot of (0, 0) is the top-left corner, (1, 1)
// the bottom-right, and a positive anchoredPosition.y moves the widget down. The
// renderer scales the canvas to the window; hit tests and layout never see pixels.
//
// Layout follows the usual anchor model: the anchors mark a region of the parent's
// rectangle, sizeDelta is how much bigger than that region the widget is, and
// anchoredPosition is where the pivot sits relative to the anchor point. Transform
// scale and animator poses change how a widget is drawn, not where it is hit.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// A rectangle on the canvas: (x, y) is its top-left corner, y grows downwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// Left and top edges are inside, right and bottom edges are not, so two widgets
    /// that share an edge never both claim a point on it.
    bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform final : public Component {
    HR_COMPONENT(RectTransform)

    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};

    void describe(Visitor& v) override {
        v.field("anchoredPosition", anchoredPosition);
        v.field("sizeDelta", sizeDelta);
        v.field("anchorMin", anchorMin);
        v.field("anchorMax", anchorMax);
        v.field("pivot", pivot);
    }

    /// This widget's rectangle in canvas units. The parent is the nearest ancestor with
    /// a RectTransform or a Canvas; without one, the whole reference canvas. A root
    /// object that holds a Canvas always spans that canvas, whatever its own fields say.
    Rect rectOnCanvas() const;
    bool contains(Vec2 canvasPoint) const { return rectOnCanvas().contains(canvasPoint); }
};

/// The rectangle `object` covers on its canvas: its RectTransform's, or, for an
/// object without one, its parent's (the whole canvas at the top).
Rect canvasRectOf(const GameObject& object);

}  // namespace engine
