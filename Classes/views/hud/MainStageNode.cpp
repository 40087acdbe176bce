/*
 * Loads the card's scene and writes the given text into it.
 */
#include "views/hud/MainStageNode.h"

namespace kyv {

Ref<MainStageNode> MainStageNode::create() { return createNode<MainStageNode>("game/main/mainStageNode.csb"); }

void MainStageNode::setData(const std::string& text) { setText("content", text); }

}  // namespace kyv
