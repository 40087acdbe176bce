#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

/// The borders of a nine-slice picture, which keep their size when it is stretched.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

/// A rectangle of a texture, with the transparent margin that was trimmed from it. It does not change once in use.
class SpriteFrame : public Object {
public:
    /// The whole texture.
    explicit SpriteFrame(Texture* source);
    /// `area` is in pixels from the texture's top-left corner.
    SpriteFrame(Texture* source, const Rect& area);

    /// Where the trimmed picture lies inside the untrimmed size, y up.
    Rect trimmedBox() const {
        return {(size.width - rect.width) / 2 + offset.x, (size.height - rect.height) / 2 + offset.y, rect.width,
                rect.height};
    }
    /// The same when the untrimmed picture is stretched to `shown`.
    Rect trimmedBox(Size shown) const {
        if (shown == size || size.width <= 0 || size.height <= 0) {
            return trimmedBox();
        }
        return stretchedTrimmedBox(shown);
    }
    /// `rect` in texture coordinates: y is its top edge.
    Rect uv() const {
        const Size whole = texture->size();
        return {rect.x / whole.width, rect.y / whole.height, rect.width / whole.width, rect.height / whole.height};
    }

    std::string name;
    Ref<Texture> texture;
    Rect rect;                   ///< The trimmed picture, in pixels from the texture's top-left corner.
    Size size;                   ///< Untrimmed.
    Vec2 offset;                 ///< From the untrimmed centre to the trimmed one, y up.
    std::optional<Vec2> anchor;  ///< A sprite takes it over.
    Insets insets;               ///< All zero unless the picture is made for nine-slice stretching.

private:
    /// The rarer case of `trimmedBox`, apart, so that the common one is inlined where every sprite draws.
    Rect stretchedTrimmedBox(Size shown) const;
};

/// The frames of the loaded sheets, by name. Any thread.
namespace frames {

/// Adds a sheet's frames; nothing happens when it is loaded already. False, and logged, when it is missing or damaged.
bool loadSheet(std::string_view file);
bool isSheetLoaded(std::string_view file);
/// Those who use its frames keep them.
void dropSheet(std::string_view file);

/// Null, and logged as missing, when there is no such frame.
Ref<SpriteFrame> get(std::string_view name);
/// Null, and silent, when there is no such frame.
Ref<SpriteFrame> find(std::string_view name);
/// The frame of that name, or else the whole of the picture file of that name. Null, and logged, when there is neither.
Ref<SpriteFrame> picture(std::string_view name);
void add(std::string_view name, SpriteFrame* frame);
void drop(std::string_view name);
/// Forgets every sheet and frame, as at the engine's end; those who use a frame keep it.
void dropAll();

}  // namespace frames
}  // namespace engine
