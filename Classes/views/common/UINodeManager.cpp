#include "views/common/UINodeManager.h"

#include "systems/collection/CollectionSystem.h"
#include "views/album/CollectionItemNode.h"

namespace kyv {

void UINodeManager::init() {
    static UINodeManager manager;
    instance = &manager;
}

void UINodeManager::clearNode() { nodeMap.clear(); }

void UINodeManager::createCollectionItemNodes() {
    for (const int id : CollectionSystem::instance->getCollectionMission(CollectionType::Item)) {
        addNodeMap(NODENAME::CollectionItem, CollectionItemNode::create(), id);
    }
}

void UINodeManager::addNodeMap(NODENAME kind, Ref<Node> node, int id) { nodeMap[kind][id] = std::move(node); }

}  // namespace kyv
