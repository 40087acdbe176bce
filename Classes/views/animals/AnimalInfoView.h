#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A pet's card: its satiety, favour, name, description and picture, and the food in its house's trough; its feed
/// button opens the food chooser. Main thread.
class AnimalInfoView : public BaseView {
public:
    static Ref<AnimalInfoView> create();

    /// With `fetch`, asks for the house's data and draws once it comes; otherwise draws what the model has.
    void setMapData(int buildingId, int itemId, int mapId, bool fetch);
    void updateView();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    int houseId_ = -1;
    int houseItemId_ = -1;
    int mapIndex_ = -1;
};

}  // namespace kyv
