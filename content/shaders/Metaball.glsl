#version 300 es
// The slime demo's metaballs: every sphere of _Spheres (world x, y, z and radius w) adds a soft
// bump to a field; where the field passes _Threshold the slime is. Slimes merge where they come
// close and their colours (_Colors, one per sphere) blend there. The surface is shaded as a
// glossy dome from the field's gradient: a wrapped diffuse light, a sharp highlight, a rim
// where the surface turns away, and a little light through the thin edges. Behind: a soft
// backdrop, the slimes' shadow, and a table below _FloorY that reflects them.
//
// Each pixel is the point of the world plane z = 0 under it (uInvViewProj, from the main
// camera), so the picture matches the scene's camera at any target size.
precision highp float;

in vec2 vUv;
out vec4 fragColor;

uniform int _SphereCount;
uniform vec4 _Spheres[256];
uniform vec4 _Colors[256];
uniform mat4 uInvViewProj;
uniform float _FloorY;
uniform float _Influence;  // reach of a sphere's bump, in radii
uniform float _Threshold;  // field level of the surface

const vec3 kLight = vec3(-0.45, 0.62, 0.64);  // toward the light: upper left, in front
const vec2 kShadowOffset = vec2(0.28, -0.34);  // where the shadow falls, world units

vec2 WorldAt(vec2 uv) {
    vec2 ndc = uv * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(ndc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vec3 p0 = a.xyz / a.w, p1 = b.xyz / b.w;
    float t = -p0.z / (p1.z - p0.z);
    return (p0 + (p1 - p0) * t).xy;
}

// The field at p, its gradient and the blended colour there.
float Field(vec2 p, out vec2 gradient, out vec3 color) {
    float f = 0.0, weights = 0.0;
    gradient = vec2(0.0);
    color = vec3(0.0);
    for (int i = 0; i < _SphereCount && i < 256; ++i) {
        vec4 s = _Spheres[i];
        float reach = s.w * _Influence;
        vec2 d = p - s.xy;
        float q = dot(d, d) / (reach * reach);
        if (q >= 1.0) continue;
        float k = 1.0 - q;
        float w = k * k * k;
        f += w;
        gradient -= 6.0 * k * k * d / (reach * reach);
        // Squared weights keep each slime's own colour inside it and blend at the seams.
        color += _Colors[i].rgb * w * w;
        weights += w * w;
    }
    color /= max(weights, 1e-6);
    return f;
}

// The field alone, for shadow and reflection.
float FieldOnly(vec2 p, float spread) {
    float f = 0.0;
    for (int i = 0; i < _SphereCount && i < 256; ++i) {
        vec4 s = _Spheres[i];
        float reach = s.w * _Influence * spread;
        vec2 d = p - s.xy;
        float q = dot(d, d) / (reach * reach);
        if (q < 1.0) {
            float k = 1.0 - q;
            f += k * k * k;
        }
    }
    return f;
}

vec3 Backdrop(vec2 uv, vec2 p) {
    // A warm, softly lit wall with a little vignette.
    vec3 top = vec3(0.99, 0.95, 0.93), low = vec3(0.95, 0.86, 0.88);
    vec3 c = mix(low, top, smoothstep(0.15, 1.0, uv.y));
    c += vec3(0.04, 0.03, 0.02) * (1.0 - smoothstep(0.0, 0.8, length((uv - vec2(0.4, 0.7)) * vec2(1.0, 0.7))));
    return c;
}

vec3 Shade(vec3 base, float f, vec2 gradient) {
    float over = max(f - _Threshold, 0.0);
    // A dome over the field: steep at the edge, flat where the slime is thick.
    vec2 slope = gradient * 0.065 / sqrt(over + 0.012);
    vec3 n = normalize(vec3(-slope, 1.0));
    vec3 l = normalize(kLight);
    vec3 v = vec3(0.0, 0.0, 1.0);
    float diffuse = 0.62 + 0.38 * dot(n, l);
    float facing = clamp(n.z, 0.0, 1.0);
    float rim = pow(1.0 - facing, 2.2);
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), 70.0);
    float sheen = pow(max(dot(n, h), 0.0), 12.0);
    // Deeper colour where the slime is thick, lighter where light passes the thin edge.
    float thickness = smoothstep(0.0, 1.6, over);
    vec3 deep = base * mix(1.05, 0.88, thickness);
    vec3 c = deep * diffuse;
    c = mix(c, mix(base, vec3(1.0), 0.45), rim * 0.55);
    c += base * 0.10 * (1.0 - thickness);
    c += vec3(1.0) * (highlight * 0.95 + sheen * 0.14);
    return c;
}

void main() {
    vec2 p = WorldAt(vUv);
    vec3 color = Backdrop(vUv, p);

    // The table: a lighter, glossy surface below the floor line that mirrors the slimes.
    if (p.y < _FloorY) {
        float depth = _FloorY - p.y;
        vec3 table = mix(vec3(0.93, 0.80, 0.84), vec3(0.86, 0.70, 0.76), smoothstep(0.0, 4.0, depth));
        vec2 mirrored = vec2(p.x, 2.0 * _FloorY - p.y);
        vec2 g;
        vec3 reflected;
        float fr = Field(mirrored, g, reflected);
        float seen = smoothstep(_Threshold - 0.05, _Threshold + 0.05, fr);
        table = mix(table, reflected * 0.82 + vec3(0.08), seen * 0.32 * exp(-depth * 0.45));
        // A bright edge where the table top meets the wall.
        table += vec3(0.05) * (1.0 - smoothstep(0.0, 0.08, depth));
        color = table;
    }

    // The slimes' soft shadow, down and to the right of them.
    float shadow = FieldOnly(p - kShadowOffset, 1.25);
    color *= 1.0 - 0.22 * smoothstep(0.02, _Threshold * 1.6, shadow);
    // Contact darkening where a slime sits on the table.
    float contact = FieldOnly(vec2(p.x, max(p.y, _FloorY)), 1.1);
    color *= 1.0 - 0.18 * smoothstep(0.1, 0.9, contact) * (1.0 - smoothstep(0.0, 0.35, abs(p.y - _FloorY)));

    vec2 gradient;
    vec3 base;
    float f = Field(p, gradient, base);
    float edge = max(fwidth(f), 1e-4);
    float inside = smoothstep(_Threshold - edge, _Threshold + edge, f);
    if (inside > 0.0) color = mix(color, Shade(base, f, gradient), inside);
    fragColor = vec4(color, 1.0);
}
