#pragma once

#include <cstdint>

#include "foundation/ui/BaseView.h"

namespace kyv {

struct AnimalData;

/// The bubble over a farm animal: its favour, the hours until its next stage or product, and the animal while it is
/// young or its product once it is grown. Main thread.
class AnimalDataNode : public BaseView {
public:
    static Ref<AnimalDataNode> create();

    void setData(int friendship, bool grown, bool hasProduct, const AnimalData* data, std::int64_t remainingMs);
};

}  // namespace kyv
