#include "views/album/CollectionItemNode.h"

namespace kyv {

Ref<CollectionItemNode> CollectionItemNode::create() {
    NOT_BUILT("album");
    return make<CollectionItemNode>();
}

}  // namespace kyv
