/*
 * Loads the mission entry's scene, then sets its text and warning mark together.
 */
#include "views/hud/MainTaskNode.h"

namespace kyv {

Ref<MainTaskNode> MainTaskNode::create() { return createNode<MainTaskNode>("game/main/MainTaskNode.csb"); }

void MainTaskNode::setData(const std::string& text, bool warning) {
    setText("taskName", text);
    setShown("warning", warning);
}

}  // namespace kyv
