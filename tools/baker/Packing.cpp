/*
 * Fills one page after another by means of stb_rect_pack. Each round offers all boxes still
 * waiting, notes where the placed ones went, shrinks the page to what they cover and carries the
 * rest over. The loop ends only because every box fits an empty page.
 */
#include "tools/baker/Packing.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_rect_pack.h>

namespace baker {

Packing pack(std::span<const Box> sizes) {
    Packing packing{.slots = std::vector<Slot>(sizes.size())};
    std::vector<stbrp_rect> waiting;
    for (const Box& size : sizes) {
        // The id keeps the box's index in `sizes`, since erase_if() below shifts positions.
        waiting.push_back({static_cast<int>(waiting.size()), size.width + 2 * kMargin, size.height + 2 * kMargin});
    }
    std::vector<stbrp_node> nodes(kLargestPage);
    while (!waiting.empty()) {
        double area = 0;
        int width = 0;
        for (const stbrp_rect& rect : waiting) {
            area += rect.w * rect.h;
            width = std::max(width, rect.w);
        }
        // Aims at a slightly wide page: a total area of 1,000,000 gives 1000 * 1.25 = 1250.
        width = std::min(kLargestPage, std::max(width, static_cast<int>(std::sqrt(area) * 1.25)));

        stbrp_context context;
        stbrp_init_target(&context, width, kLargestPage, nodes.data(), static_cast<int>(nodes.size()));
        stbrp_pack_rects(&context, waiting.data(), static_cast<int>(waiting.size()));
        Box page;
        for (const stbrp_rect& rect : waiting) {
            if (rect.was_packed) {
                packing.slots[rect.id] = {static_cast<int>(packing.pages.size()), rect.x + kMargin, rect.y + kMargin};
                page.width = std::max(page.width, rect.x + rect.w);
                page.height = std::max(page.height, rect.y + rect.h);
            }
        }
        packing.pages.push_back(page);
        std::erase_if(waiting, [](const stbrp_rect& rect) { return rect.was_packed; });
    }
    return packing;
}

}  // namespace baker
