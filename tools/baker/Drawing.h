#pragma once

#include "tools/baker/Bitmap.h"
#include "tools/baker/Source.h"

namespace baker {

/// A picture that is described but not yet drawn.
struct Drawing {
    int width = 0;
    int height = 0;
    Pair anchor{0.5, 0.5};  ///< From the lower-left corner.
    std::string svg;        ///< A whole document; each emoji is a mark that render() fills in.
    Where where;

    /// From an element with "size" (and "origin", "anchor", "zoom") whose children are SVG.
    static Drawing from(const Element& element);

    /// Any thread.
    Bitmap render() const;
};

}  // namespace baker
