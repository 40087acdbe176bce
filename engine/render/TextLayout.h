#pragma once

#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextStyle.h"

namespace engine {

class Canvas;

/// Runs of text broken into lines and placed in a box whose lower-left corner is (0, 0). Main thread.
class TextLayout {
public:
    void set(std::span<const TextRun> runs, const TextBox& box);
    void draw(Canvas& canvas) const;

    /// The box, with each open side as long as the text needs.
    Size size() const { return size_; }
    Size textSize() const { return textSize_; }
    /// The place before the character of that index, as wide as nothing and as high as its line.
    Rect caret(std::size_t index) const { return carets_[std::min(index, carets_.size() - 1)]; }
    /// The index whose caret is nearest.
    std::size_t indexAt(Vec2 point) const;

    /// How many texts have been laid out so far.
    static std::size_t layoutCount();

private:
    struct Quads {
        Texture* page;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    void addQuad(Texture* page, const Rect& area, const Rect& uv, Color color);

    Size size_;
    Size textSize_;
    std::vector<Quads> quads_;
    std::vector<Rect> carets_{Rect{}};
};

}  // namespace engine
