#pragma once

#include <map>

#include "engine/scene/Node.h"
#include "foundation/Common.h"

namespace kyv {

enum class NODENAME { CollectionItem = 0 };

/// Keeps nodes that are expensive to build, so that the album can use them again. Main thread.
class UINodeManager {
public:
    static inline UINodeManager* instance = nullptr;
    static void init();
    /// Lets the nodes go with the game that built them; the next game's start makes the manager again.
    static void end();

    void clearNode();
    void createCollectionItemNodes();
    void addNodeMap(NODENAME kind, Ref<Node> node, int id);

    std::map<NODENAME, std::map<int, Ref<Node>>> nodeMap;
};

}  // namespace kyv
