#pragma once

#include <cstdint>

#include "engine/scene/Node.h"
#include "foundation/Common.h"

namespace kyv {

struct AnimalData;

/// The bubble over a farm animal. Main thread.
class AnimalDataNode : public Node {
public:
    static Ref<AnimalDataNode> create();

    void setData(int friendship, bool grown, bool hasProduct, const AnimalData* data, std::int64_t remainingMs);
};

}  // namespace kyv
