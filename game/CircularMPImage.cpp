/*
 * Bends a UI mesh onto an arc each time ModifyMesh runs. The setters clamp their value and mark
 * the vertices dirty only on a real change. ModifyMesh copies the mesh into _source, measures its
 * bounds, builds the bent triangles in _result and then swaps them in. Both buffers are members,
 * so their storage is reused between rebuilds.
 */
#include "game/CircularMPImage.h"

#include "engine/assets/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Karvex {

namespace {
constexpr float kMinRadius = 0.01f;

float SquaredDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
} // namespace

void CircularMPImage::SetRadius(float value) {
    value = std::max(value, kMinRadius);
    // The test comes after the clamp, so asking for 0 while the radius is already 0.01 triggers no
    // rebuild.
    if (engine::Mathf::Approximately(value, m_radius))
        return;
    m_radius = value;
    SetVerticesDirty();
}

void CircularMPImage::SetArcAngle(float value) {
    value = std::clamp(value, 1.f, 360.f);
    if (engine::Mathf::Approximately(value, m_arcAngle))
        return;
    m_arcAngle = value;
    SetVerticesDirty();
}

void CircularMPImage::SetSegments(int value) {
    value = std::clamp(value, 4, 64);
    if (value == m_segments)
        return;
    m_segments = value;
    SetVerticesDirty();
}

void CircularMPImage::ModifyMesh(engine::VertexHelper& mesh) {
    if (!isActiveAndEnabled() || mesh.currentVertCount() == 0)
        return;
    mesh.GetUIVertexStream(_source);
    if (_source.empty())
        return;
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const engine::UIVertex& v : _source) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    const float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f, width = maxX - minX;
    // The limits are applied again because the fields are public and serialised, so a value can
    // arrive without passing through the setters.
    const float radius = std::max(m_radius, kMinRadius), arc = std::clamp(m_arcAngle, 1.f, 360.f);
    const int segments = std::clamp(m_segments, 4, 64);

    // Turns x into an angle and y into a distance from the origin. With radius 100 and arc 180,
    // the left edge gets -180 degrees and lands at (-r, 0), the centre gets -90 and lands at (0,
    // r), and the right edge lands at (r, 0). A height of 20 gives r from 90 to 110.
    const auto map = [&](engine::UIVertex v) {
        // A mesh without width would divide by zero, so all its vertices go to the middle of the
        // arc.
        const float u = width > std::numeric_limits<float>::min()
                            ? std::clamp((v.position.x - cx) / width, -0.5f, 0.5f)
                            : 0.f;
        const float theta = (u * arc - 90.f) * engine::Mathf::Deg2Rad;
        const float r = v.position.y + radius - cy;
        v.position = {r * std::cos(theta), -r * std::sin(theta), v.position.z};
        return v;
    };

    _result.clear();
    // Recognises two triangles that share the corners at 0/5 and 2/3. The limit is on the squared
    // distance, so corners match within 0.001 units.
    const bool quad = _source.size() == 6 &&
                      SquaredDistance(_source[0].position, _source[5].position) < 1e-6f &&
                      SquaredDistance(_source[2].position, _source[3].position) < 1e-6f;
    if (quad) {
        // Finds corners by position, so the quad may start at any of them.
        const auto nearest = [&](float x, float y) {
            const engine::Vector3 target{x, y, 0.f};
            size_t best = 0;
            for (size_t i = 1; i < _source.size(); ++i)
                if (SquaredDistance(_source[i].position, target) <
                    SquaredDistance(_source[best].position, target))
                    best = i;
            return _source[best];
        };
        const engine::UIVertex bl = nearest(minX, minY), tl = nearest(minX, maxY), tr = nearest(maxX, maxY),
                               br = nearest(maxX, minY);
        // Interpolates on the flat quad first and bends afterwards; bending only the corners would
        // leave the strips straight.
        const auto at = [&](float fx, float fy) {
            return map(engine::UIVertex::Lerp(engine::UIVertex::Lerp(bl, br, fx),
                                              engine::UIVertex::Lerp(tl, tr, fx), fy));
        };
        for (int i = 0; i < segments; ++i) {
            const float f0 = static_cast<float>(i) / static_cast<float>(segments);
            const float f1 = static_cast<float>(i + 1) / static_cast<float>(segments);
            const engine::UIVertex v00 = at(f0, 0.f), v01 = at(f0, 1.f), v11 = at(f1, 1.f), v10 = at(f1, 0.f);
            // Each strip's right edge uses the same fraction as the next one's left edge, so no
            // gaps open. 32 segments give 192 vertices.
            _result.insert(_result.end(), {v00, v01, v11, v11, v10, v00});
        }
    } else {
        for (const engine::UIVertex& v : _source)
            _result.push_back(map(v));
    }
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(_result);
}

void CircularMPImage::Register(engine::TypeRegistry& r) {
    r.Component<CircularMPImage>("CircularMPImage")
        .Field("m_radius", &CircularMPImage::m_radius)
        .Field("m_arcAngle", &CircularMPImage::m_arcAngle)
        .Field("m_segments", &CircularMPImage::m_segments);
}

} // namespace Karvex
