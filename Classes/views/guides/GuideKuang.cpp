/*
 * Loads the frame's scene and sizes it before the caller gets it.
 */
#include "views/guides/GuideKuang.h"

namespace kyv {

Ref<GuideKuang> GuideKuang::create(Size size) {
    Ref<GuideKuang> frame = createNode<GuideKuang>("game/guideView/guideKuang.csb");
    if (frame) {
        frame->initUI(size);
    }
    return frame;
}

// Sets only the inner node's size, not this node's.
void GuideKuang::initUI(Size size) { widget<Node>("kuang").setSize(size); }

}  // namespace kyv
