#pragma once

#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A pet house's panel: the house with its trough, and its pet with satiety, favour and name, or the empty page from
/// which the following pet moves in. Main thread.
class AnimalHouseView : public BaseView {
public:
    static Ref<AnimalHouseView> create();

    /// Asks for the house's data; the panel is drawn once it comes.
    void setMapData(int buildingId, int itemId, int mapId);
    void updateView();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    int houseItemId_ = -1;
    int mapIndex_ = -1;
    int houseId_ = 0;
    std::string typedName_;
};

/// "Image_xin1" to "Image_xin3" of a pet's panel: three full hearts from a favour of 100, two from 70, one from 30.
void showFavourHearts(BaseView& view, int favour);

}  // namespace kyv
