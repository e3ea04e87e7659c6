/*
 * Turns a shape description into a flat list of triangles, appended three vertices at a time. A
 * switch on the shape's kind picks a builder, and the builders send their triangles through one
 * shared writer that computes the face normal. Closed solids and the flat quad pass a reference
 * point and let the writer fix the winding, while heightfields and meshes rely on the corner order
 * they give.
 */
#include "engine/render/shape_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/visual/shape_renderer.h"

namespace engine {

namespace {

// Appends to a vector it only refers to, so that vector must outlive it. Corners are not shared
// between triangles, because each one carries its own face's normal.
class MeshOut {
public:
    explicit MeshOut(std::vector<MeshVertex>& out) : out_(out) {}

    /// A triangle whose normal faces away from `inside`, whatever order it came in.
    void outward(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Vec4 color) {
        Vec3 n = faceNormal(a, b, c);
        // Compares the normal with the direction from `inside` to the triangle's middle. With
        // `inside` at the origin, a face at x = 1 whose normal came out as (-1, 0, 0) gives -1, so
        // two corners are swapped and the normal becomes (1, 0, 0). Both must change together, or
        // lighting and winding would disagree.
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        push(a, b, c, n, color, color, color);
    }
    /// A triangle as given: clockwise seen from the side its normal points to.
    void wound(Vec3 a, Vec3 b, Vec3 c, Vec4 ca, Vec4 cb, Vec4 cc) {
        push(a, b, c, faceNormal(a, b, c), ca, cb, cc);
    }

private:
    static Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) {
        // In left-handed axes a clockwise triangle's cross product faces the viewer.
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Repeated or collinear corners have no normal; straight up stands in for it, which avoids
        // a division by zero.
        return len > 0.0f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
    }
    void push(Vec3 a, Vec3 b, Vec3 c, Vec3 n, Vec4 ca, Vec4 cb, Vec4 cc) {
        out_.push_back({a, n, ca});
        out_.push_back({b, n, cb});
        out_.push_back({c, n, cc});
    }
    std::vector<MeshVertex>& out_;
};

// The corners must run round the rim, since the cut goes from `a` to `c`; a crossed order would
// give overlapping triangles.
void quadOutward(MeshOut& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, Vec4 color) {
    m.outward(a, b, c, inside, color);
    m.outward(a, c, d, inside, color);
}

void box(MeshOut& m, Vec3 center, Vec3 size, Vec4 color) {
    const Vec3 h = size * 0.5f;
    auto p = [&](float sx, float sy, float sz) { return center + Vec3(sx, sy, sz) * h; };
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 corner[4];
            // Walks the face's rim as (u, v) = (-1, -1), (1, -1), (1, 1), (-1, 1). The fixed axis
            // takes `side` and the other two follow cyclically, so for axis 1 u runs along Z and v
            // along X.
            for (int i = 0; i < 4; ++i) {
                const float u = (i == 1 || i == 2) ? 1.0f : -1.0f;
                const float v = (i >= 2) ? 1.0f : -1.0f;
                Vec3 s;
                s[axis] = side;
                s[(axis + 1) % 3] = u;
                s[(axis + 2) % 3] = v;
                corner[i] = p(s.x, s.y, s.z);
            }
            quadOutward(m, corner[0], corner[1], corner[2], corner[3], center, color);
        }
    }
}

// The height is size.y and the diameter size.x; size.z is not read, so the section is always
// round.
void cylinder(MeshOut& m, Vec3 center, Vec3 size, int segments, Vec4 color) {
    // Fewer than three segments enclose no volume, and the upper limit bounds the cost: each
    // segment adds four triangles, so 256 give 1024.
    const int n = std::clamp(segments, 3, 256);
    const float r = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    const Vec3 top = center + Vec3(0, hy, 0);
    const Vec3 bottom = center - Vec3(0, hy, 0);
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
        const Vec3 d0(std::cos(a0) * r, 0, std::sin(a0) * r);
        const Vec3 d1(std::cos(a1) * r, 0, std::sin(a1) * r);
        quadOutward(m, bottom + d0, bottom + d1, top + d1, top + d0, center, color);
        m.outward(top, top + d0, top + d1, center, color);
        m.outward(bottom, bottom + d1, bottom + d0, center, color);
    }
}

// For a unit ramp about the origin the six corners average to y = -1/6, z = +1/6, which is below
// the slope, whereas the box centre lies on the slope and could not tell its two sides apart.
void ramp(MeshOut& m, Vec3 center, Vec3 size, Vec4 color) {
    const Vec3 h = size * 0.5f;
    // Bottom corners, then the two top corners along the high (+Z) edge.
    const Vec3 bl = center + Vec3(-h.x, -h.y, -h.z), br = center + Vec3(h.x, -h.y, -h.z);
    const Vec3 fl = center + Vec3(-h.x, -h.y, h.z), fr = center + Vec3(h.x, -h.y, h.z);
    const Vec3 tl = center + Vec3(-h.x, h.y, h.z), tr = center + Vec3(h.x, h.y, h.z);
    // The wedge's own centroid lies inside it; the box centre would not for thin ramps.
    const Vec3 inside = (bl + br + fl + fr + tl + tr) / 6.0f;
    quadOutward(m, bl, br, fr, fl, inside, color);  // bottom
    quadOutward(m, bl, br, tr, tl, inside, color);  // slope
    quadOutward(m, fl, fr, tr, tl, inside, color);  // high end
    m.outward(bl, fl, tl, inside, color);           // sides
    m.outward(br, fr, tr, inside, color);
}

void quad(MeshOut& m, Vec3 center, Vec3 size, Vec4 color) {
    const Vec3 h(size.x * 0.5f, 0.0f, size.z * 0.5f);
    // A flat quad has no interior, so a point one unit beneath it makes both triangles face +Y.
    // Its size.y is ignored.
    const Vec3 below = center - Vec3(0, 1, 0);
    quadOutward(m, center + Vec3(-h.x, 0, -h.z), center + Vec3(h.x, 0, -h.z),
                center + Vec3(h.x, 0, h.z), center + Vec3(-h.x, 0, h.z), below, color);
}

// Heights are stored row by row, `columns` to a row, and the integer division drops an incomplete
// last row: 11 heights in 3 columns give 3 rows. The grid starts at `center` and extends towards
// +X and +Z, so `center` is its corner here, not its middle.
void heightfield(MeshOut& m, const ShapeRenderer& s) {
    const int cols = s.columns;
    if (cols < 2) return;
    const int rows = static_cast<int>(s.heights.size()) / cols;
    if (rows < 2) return;
    // A sample with no splat entry, or with a layer that has no colour, falls back to the shape's
    // own colour.
    auto sampleColor = [&](int i) {
        if (i < static_cast<int>(s.splat.size())) {
            const int layer = s.splat[static_cast<std::size_t>(i)];
            if (layer >= 0 && layer < static_cast<int>(s.layerColors.size()))
                return s.layerColors[static_cast<std::size_t>(layer)];
        }
        return s.color;
    };
    auto point = [&](int c, int r) {
        // Dividing by one less than the count puts the last sample exactly on the far edge: 3
        // columns land at 0, half and the full size.x. The early returns above keep both divisors
        // above zero.
        const float x = s.size.x * static_cast<float>(c) / static_cast<float>(cols - 1);
        const float z = s.size.z * static_cast<float>(r) / static_cast<float>(rows - 1);
        return s.center + Vec3(x, s.heights[static_cast<std::size_t>(r * cols + c)] * s.size.y, z);
    };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
            // With 3 columns, the cell at r = 1, c = 0 uses samples 3, 4, 6 and 7. Its triangles
            // share the diagonal from i00 to i11, and colours are given per corner, so
            // neighbouring layers blend across a cell.
            const int i00 = r * cols + c, i10 = i00 + 1, i01 = i00 + cols, i11 = i01 + 1;
            const Vec3 p00 = point(c, r), p10 = point(c + 1, r);
            const Vec3 p01 = point(c, r + 1), p11 = point(c + 1, r + 1);
            // Clockwise seen from above: along +Z first, then +X.
            m.wound(p00, p01, p11, sampleColor(i00), sampleColor(i01), sampleColor(i11));
            m.wound(p00, p11, p10, sampleColor(i00), sampleColor(i11), sampleColor(i10));
        }
    }
}

void triangleMesh(MeshOut& m, const ShapeRenderer& s) {
    const auto count = static_cast<int>(s.vertices.size());
    // Leftover indices that do not fill a triple are ignored: 7 indices give 2 triangles.
    for (std::size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        const int a = s.triangles[t], b = s.triangles[t + 1], c = s.triangles[t + 2];
        // Skips just the triangle with the bad index; the rest of the mesh is still built.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        auto at = [&](int i) { return s.center + s.vertices[static_cast<std::size_t>(i)]; };
        m.wound(at(a), at(b), at(c), s.color, s.color, s.color);
    }
}

}  // namespace

// A kind that matches no case gives an empty list.
std::vector<MeshVertex> buildShapeMesh(const ShapeRenderer& shape) {
    std::vector<MeshVertex> out;
    MeshOut m(out);
    switch (shape.shape) {
        case ShapeKind::Box:
            box(m, shape.center, shape.size, shape.color);
            break;
        case ShapeKind::Cylinder:
            cylinder(m, shape.center, shape.size, shape.segments, shape.color);
            break;
        case ShapeKind::Ramp:
            ramp(m, shape.center, shape.size, shape.color);
            break;
        case ShapeKind::Quad:
            quad(m, shape.center, shape.size, shape.color);
            break;
        case ShapeKind::Heightfield:
            heightfield(m, shape);
            break;
        case ShapeKind::Mesh:
            triangleMesh(m, shape);
            break;
    }
    return out;
}

}  // namespace engine
