#include "views/common/UINodeManager.h"

#include <optional>

#include "systems/collection/CollectionSystem.h"
#include "views/album/CollectionItemNode.h"

namespace kyv {

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void UINodeManager::init() {
    static std::optional<UINodeManager> manager;
    instance = &manager.emplace();
}

void UINodeManager::end() {
    if (instance) {
        instance->clearNode();
        instance = nullptr;
    }
}

void UINodeManager::clearNode() { nodeMap.clear(); }

void UINodeManager::createCollectionItemNodes() {
    for (const int id : CollectionSystem::instance->getCollectionMission(CollectionType::Item)) {
        addNodeMap(NODENAME::CollectionItem, CollectionItemNode::create(), id);
    }
}

void UINodeManager::addNodeMap(NODENAME kind, Ref<Node> node, int id) { nodeMap[kind][id] = std::move(node); }

}  // namespace kyv
