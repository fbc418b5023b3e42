#include "platform/render/MeshGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
public:
    explicit Builder(MeshGeometry& g) : g_(g) {}
    uint32_t Vertex(Vec3 p, Vec3 n) {
        g_.vertices.push_back({p, glm::normalize(n)});
        return static_cast<uint32_t>(g_.vertices.size() - 1);
    }
    /// A triangle whose corners run clockwise seen from outside.
    void Tri(uint32_t a, uint32_t b, uint32_t c) { g_.indices.insert(g_.indices.end(), {a, b, c}); }
    /// A quad a-b-c-d in the order Tri takes its corners.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }

private:
    MeshGeometry& g_;
};

float Safe(float v) {
    return (std::isfinite(v) && v > 0) ? v : 0.0f;
}

// A surface of revolution around Y: profile points (radius factor, y, normal radial, normal y)
// swept around; rx, rz scale the radius per axis (ellipses).
struct ProfilePoint {
    float r, y, nr, ny;
};

void Sweep(Builder& b, const std::vector<ProfilePoint>& profile, int seg, float rx, float rz) {
    // One vertex ring per profile point, seg + 1 columns so the seam has its own normals.
    std::vector<uint32_t> first;
    for (const ProfilePoint& p : profile) {
        first.push_back(0);
        for (int i = 0; i <= seg; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            float c = std::cos(a), s = std::sin(a);
            Vec3 pos(p.r * rx * c, p.y, p.r * rz * s);
            // Normal of an ellipse scaled surface: divide the radial part by the radius.
            Vec3 n(p.nr * c / std::max(rx, 1e-6f), p.ny, p.nr * s / std::max(rz, 1e-6f));
            if (rx <= 1e-6f || rz <= 1e-6f) n = Vec3(p.nr * c, p.ny, p.nr * s);
            if (glm::length(n) < 1e-8f) n = Vec3(0, p.ny >= 0 ? 1 : -1, 0);
            uint32_t v = b.Vertex(pos, n);
            if (i == 0) first.back() = v;
        }
    }
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int i = 0; i < seg; ++i) {
            uint32_t a = first[k] + static_cast<uint32_t>(i), bb = a + 1;
            uint32_t c = first[k + 1] + static_cast<uint32_t>(i), d = c + 1;
            // Ring k below ring k + 1, angle growing from +X toward +Z: seen from outside
            // that runs right to left, so (a, c, d, bb) is counter-clockwise.
            b.Quad(a, c, d, bb);
        }
}

void Disc(Builder& b, int seg, float rx, float rz, float y, bool up) {
    Vec3 n(0, up ? 1 : -1, 0);
    uint32_t centre = b.Vertex(Vec3(0, y, 0), n);
    uint32_t ring = 0;
    for (int i = 0; i <= seg; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
        uint32_t v = b.Vertex(Vec3(rx * std::cos(a), y, rz * std::sin(a)), n);
        if (i == 0) ring = v;
    }
    for (int i = 0; i < seg; ++i) {
        uint32_t p = ring + static_cast<uint32_t>(i), q = p + 1;
        // Seen from above, angle from +X toward +Z turns clockwise (left-handed frame).
        if (up)
            b.Tri(centre, q, p);
        else
            b.Tri(centre, p, q);
    }
}

void Box(Builder& b, Vec3 h) {
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face with u x v = n.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(n, u);
        u = glm::cross(v, n);
        uint32_t i0 = 0;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            Vec3 p = (n + u * corners[k][0] + v * corners[k][1]) * h;
            uint32_t vi = b.Vertex(p, n);
            if (k == 0) i0 = vi;
        }
        // u, v, n right-handed: corners run counter-clockwise about n in the usual sense.
        b.Quad(i0, i0 + 1, i0 + 2, i0 + 3);
    }
}

}  // namespace

MeshGeometry BuildMesh(const MeshKey& key) {
    MeshGeometry g;
    Builder b(g);
    const int seg = std::clamp(key.segments, 3, 128);
    const Vec3 s(Safe(key.size.x), Safe(key.size.y), Safe(key.size.z));
    const float rx = s.x / 2, rz = s.z / 2, hy = s.y / 2;

    if (key.kind == "sphere") {
        int rings = std::max(2, seg / 2);
        std::vector<ProfilePoint> prof;
        for (int k = 0; k <= rings; ++k) {
            float t = -kPi / 2 + kPi * static_cast<float>(k) / static_cast<float>(rings);
            // Ellipsoid: y scaled by hy; the normal's y part divides by hy.
            float ny = std::sin(t) / std::max(hy, 1e-6f);
            float r = (k == 0 || k == rings) ? 0.0f : std::cos(t);  // exact poles
            prof.push_back({r, std::sin(t) * hy, r, ny});
        }
        Sweep(b, prof, seg, rx, rz);
    } else if (key.kind == "cylinder") {
        Sweep(b, {{1, -hy, 1, 0}, {1, hy, 1, 0}}, seg, rx, rz);
        if (!key.open) {
            Disc(b, seg, rx, rz, hy, true);
            Disc(b, seg, rx, rz, -hy, false);
        }
    } else if (key.kind == "capsule") {
        float r = std::min(rx, rz);
        float ry = std::min(r, hy);  // a capsule shorter than wide squashes its caps
        float body = hy - ry;
        int rings = std::max(2, seg / 4);
        std::vector<ProfilePoint> prof;
        auto cap = [&](float centre, float from, float to) {
            for (int k = 0; k <= rings; ++k) {
                float t = from + (to - from) * static_cast<float>(k) / static_cast<float>(rings);
                float ny = std::sin(t) / std::max(ry, 1e-6f) * r;
                prof.push_back({std::cos(t), centre + std::sin(t) * ry, std::cos(t), ny});
            }
        };
        cap(-body, -kPi / 2, 0);
        cap(body, 0, kPi / 2);
        Sweep(b, prof, seg, rx, rz);
    } else if (key.kind == "cone") {
        // Slanted side: the normal leans out by the slope.
        float ny = hy > 0 ? (std::max(rx, rz) / (2 * hy)) : 1;
        Sweep(b, {{1, -hy, 1, ny}, {0, hy, 1, ny}}, seg, rx, rz);
        Disc(b, seg, rx, rz, -hy, false);
    } else if (key.kind == "torus") {
        float tube = std::min(s.y / 2, std::min(rx, rz));
        int tubeSeg = std::max(3, seg / 2);
        std::vector<uint32_t> rowStart;
        for (int i = 0; i <= seg; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            float c = std::cos(a), sn = std::sin(a);
            rowStart.push_back(static_cast<uint32_t>(g.vertices.size()));
            for (int j = 0; j <= tubeSeg; ++j) {
                float t = 2 * kPi * static_cast<float>(j) / static_cast<float>(tubeSeg);
                float out = std::cos(t), up = std::sin(t);
                Vec3 centre((rx - tube) * c, 0, (rz - tube) * sn);
                Vec3 n(out * c, up, out * sn);
                b.Vertex(centre + Vec3(n.x * tube, n.y * tube, n.z * tube), n);
            }
        }
        for (int i = 0; i < seg; ++i)
            for (int j = 0; j < tubeSeg; ++j) {
                uint32_t a = rowStart[static_cast<size_t>(i)] + static_cast<uint32_t>(j);
                uint32_t c = rowStart[static_cast<size_t>(i) + 1] + static_cast<uint32_t>(j);
                // Same orientation as Sweep: j climbs the tube, i turns the ring.
                b.Quad(a, a + 1, c + 1, c);
            }
    } else if (key.kind == "quad") {
        Vec3 n(0, 0, -1);
        uint32_t a = b.Vertex(Vec3(-s.x / 2, -s.y / 2, 0), n);
        b.Vertex(Vec3(s.x / 2, -s.y / 2, 0), n);
        b.Vertex(Vec3(s.x / 2, s.y / 2, 0), n);
        b.Vertex(Vec3(-s.x / 2, s.y / 2, 0), n);
        // Seen from -Z, +X is to the right: (a, b, c, d) runs counter-clockwise on screen.
        b.Quad(a, a + 3, a + 2, a + 1);
    } else {
        Box(b, s * 0.5f);
    }
    return g;
}

}  // namespace eng
