#include "views/animals/AnimalDataNode.h"

namespace kyv {

Ref<AnimalDataNode> AnimalDataNode::create() {
    NOT_BUILT("animals");
    return make<AnimalDataNode>();
}

void AnimalDataNode::setData(int, bool, bool, const AnimalData*, std::int64_t) { NOT_BUILT("animals"); }

}  // namespace kyv
