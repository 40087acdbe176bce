#pragma once

#include "foundation/nodes/CustomScrollView.h"

namespace kyv {

/// A strip of the townsfolk. A tap on one walks the player there. Main thread.
class MiniMapNpcSView : public CustomScrollView {
public:
    static Ref<MiniMapNpcSView> create() { return make<MiniMapNpcSView>(); }

protected:
    void addImageAtIndex(int index) override;
    void removeImageAtIndex(int index) override;

private:
    Ref<Node> plates_ = &add<ui::Layout>();
    Ref<Node> avatars_ = &add<ui::Layout>();
    Ref<Node> names_ = &add<ui::Layout>();
};

}  // namespace kyv
