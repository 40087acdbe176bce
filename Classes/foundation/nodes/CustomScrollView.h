#pragma once

#include "engine/ui/ScrollView.h"
#include "foundation/Common.h"

namespace kyv {

/// A vertical strip of numbered items, of which only those in view exist. Each is tagged with its index. Main thread.
class CustomScrollView : public ui::ScrollView {
public:
    static Ref<CustomScrollView> create() { return make<CustomScrollView>(); }

    /// Columns and row height count as at least 1.
    void setData(int columns, int rowHeight, Size viewSize, int itemCount, int visibleCount);
    void updateVisibleItems();

protected:
    virtual void addImageAtIndex(int index);
    virtual void removeImageAtIndex(int index);
    float topOf(int index) const;

private:
    int columns_ = 1;
    int rowHeight_ = 1;
    int itemCount_ = 0;
    int visibleCount_ = 0;
};

}  // namespace kyv
