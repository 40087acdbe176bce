/*
 * Plain value types for 2D geometry in floats, and a colour of 8-bit channels. Operations return
 * new values, apart from the vector's compound assignments, and nearly all can run at compile
 * time. A box is stored as origin and size, so its far edges are computed on demand. Maps compose
 * right to left, and a box sent through one comes back as an upright box again.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    /// Takes any numbers, so that `{col * 128, -y}` needs no casts.
    template <class X, class Y>
        requires std::is_arithmetic_v<X> && std::is_arithmetic_v<Y>
    constexpr Vec2(X px, Y py) : x(static_cast<float>(px)), y(static_cast<float>(py)) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float f) const { return {x * f, y * f}; }
    constexpr Vec2 operator/(float f) const { return {x / f, y / f}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float f) { return *this = *this * f; }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    constexpr float lengthSquared() const { return dot(*this); }
    float length() const { return std::sqrt(lengthSquared()); }
    float distanceTo(Vec2 o) const { return (o - *this).length(); }
    /// The zero vector stays zero.
    Vec2 normalized() const { return lengthSquared() > 0 ? *this / length() : Vec2{}; }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    template <class W, class H>
        requires std::is_arithmetic_v<W> && std::is_arithmetic_v<H>
    constexpr Size(W w, H h) : width(static_cast<float>(w)), height(static_cast<float>(h)) {}

    constexpr Size operator*(float f) const { return {width * f, height * f}; }
    constexpr bool operator==(const Size&) const = default;
    /// The point at the given fractions of the width and height.
    constexpr Vec2 at(Vec2 fraction) const { return {width * fraction.x, height * fraction.y}; }
    constexpr Vec2 center() const { return {width / 2, height / 2}; }
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(Vec2 origin, Size size) : x(origin.x), y(origin.y), width(size.width), height(size.height) {}
    template <class X, class Y, class W, class H>
    constexpr Rect(X px, Y py, W w, H h) : Rect(Vec2{px, py}, Size{w, h}) {}

    constexpr bool operator==(const Rect&) const = default;
    constexpr Vec2 origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr float maxX() const { return x + width; }
    constexpr float maxY() const { return y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // A negative width or height counts as empty too. An empty box can still contain points: one
    // of zero width contains those on its edge.
    constexpr bool empty() const { return width <= 0 || height <= 0; }

    /// Edges count as inside, here and in `intersects`.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= maxX() && p.y >= y && p.y <= maxY(); }
    // Boxes that only touch do intersect: 0 to 10 and 10 to 20 share the edge at 10, though their
    // `intersection` has width 0 and is `empty`.
    constexpr bool intersects(const Rect& o) const {
        return x <= o.maxX() && o.x <= maxX() && y <= o.maxY() && o.y <= maxY();
    }
    // Runs from the larger of the lower edges to the smaller of the upper ones. Boxes that lie
    // apart would get a negative extent, which is raised to 0: 0 to 10 against 15 to 20 gives left
    // 15 and width max(0, 10 - 15) = 0.
    constexpr Rect intersection(const Rect& o) const {
        const float left = std::max(x, o.x);
        const float bottom = std::max(y, o.y);
        return {left, bottom, std::max(0.f, std::min(maxX(), o.maxX()) - left),
                std::max(0.f, std::min(maxY(), o.maxY()) - bottom)};
    }
    // An empty box still counts by its position: a default one united with a box from 5 to 8 gives
    // 0 to 8.
    constexpr Rect united(const Rect& o) const {
        const float left = std::min(x, o.x);
        const float bottom = std::min(y, o.y);
        return {left, bottom, std::max(maxX(), o.maxX()) - left, std::max(maxY(), o.maxY()) - bottom};
    }
};

/// A 2D affine map: (x, y) becomes (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The upright box around the mapped rectangle.
    constexpr Rect apply(const Rect& r) const {
        const Vec2 o = apply(r.origin());
        // Each corner lies at the mapped origin plus the width's share (ax, bx), the height's
        // share (cy, dy), both or neither. So the lowest offset on an axis sums the negative
        // shares, and the highest the positive ones. A quarter turn (a 0, b 1, c -1, d 0) of a 4
        // by 2 box at the origin has cy = -2 and bx = 4: left -2, bottom 0, width 2, height 4.
        const float ax = a * r.width, cy = c * r.height, bx = b * r.width, dy = d * r.height;
        const float left = std::min(ax, 0.f) + std::min(cy, 0.f);
        const float bottom = std::min(bx, 0.f) + std::min(dy, 0.f);
        return {o.x + left, o.y + bottom, std::max(ax, 0.f) + std::max(cy, 0.f) - left,
                std::max(bx, 0.f) + std::max(dy, 0.f) - bottom};
    }
    /// `inner` first, then this.
    constexpr Affine operator*(const Affine& inner) const {
        // The inner translation passes through this map: a scale by 2 after a move by 3 moves by
        // 6.
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    // Compares the determinant with exactly 0, so a map that almost flattens the plane still
    // counts as invertible.
    constexpr bool invertible() const { return a * d - b * c != 0; }
    /// The identity when the map flattens the plane.
    constexpr Affine inverse() const {
        if (!invertible()) {
            return {};
        }
        const float k = 1 / (a * d - b * c);
        // For a scale by 2 with tx 6, k is 1/4, a becomes 0.5 and tx becomes -2 * 6 / 4 = -3,
        // which takes 6 back to 0.
        return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
    }
};

/// Red, green, blue and straight (not premultiplied) alpha.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color() = default;
    // Channels out of range are clamped, not wrapped: 300 becomes 255 and -5 becomes 0.
    constexpr Color(int red, int green, int blue, int alpha = 255)
        : r(channel(red)), g(channel(green)), b(channel(blue)), a(channel(alpha)) {}
    /// From 0xRRGGBB.
    static constexpr Color hex(int rgb, int alpha = 255) { return {rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255, alpha}; }
    /// From channels between 0 and 1.
    static constexpr Color unit(float red, float green, float blue, float alpha = 1) {
        // The cast cuts off the fraction, so adding 0.5 rounds to the nearest: 0.5 becomes 128.
        return {static_cast<int>(red * 255 + 0.5f), static_cast<int>(green * 255 + 0.5f),
                static_cast<int>(blue * 255 + 0.5f), static_cast<int>(alpha * 255 + 0.5f)};
    }

    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(int alpha) const { return {r, g, b, alpha}; }
    /// One colour tinted by another.
    constexpr Color operator*(Color o) const { return {r * o.r / 255, g * o.g / 255, b * o.b / 255, a * o.a / 255}; }

private:
    static constexpr std::uint8_t channel(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }
};

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kTransparent{0, 0, 0, 0};
/// The anchor in the middle of a node.
inline constexpr Vec2 kCenter{0.5f, 0.5f};

}  // namespace engine
