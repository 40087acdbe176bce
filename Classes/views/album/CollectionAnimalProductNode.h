#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Item;

/// A product of a farm animal on the album's livestock page: its picture, name and where it comes from. Main thread.
class CollectionAnimalProductNode : public BaseView {
public:
    static Ref<CollectionAnimalProductNode> create();

    void setData(const Item* item);
};

}  // namespace kyv
