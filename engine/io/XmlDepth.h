#pragma once

#include <string_view>

namespace engine {

/// At least how deeply the elements of `text` nest. The XML parser recurses, so outside input is measured first.
int xmlDepth(std::string_view text);

}  // namespace engine
