/*
 * Shows one pet's card from what AnimalModel holds and keeps no copy of the pet itself.
 * setMapData() stores the house's ids, then either asks the model for the house's data or draws at
 * once; each UPDATE_ANIMAL_VIEW event redraws through updateView(). The same ids are handed on to
 * the food chooser, so they must be set before the feed button is pressed.
 */
#include "views/animals/AnimalInfoView.h"

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/pets/AnimalModel.h"
#include "systems/pets/PetProvider.h"
#include "views/animals/AnimalHouseView.h"
#include "views/animals/AnimalSelectFood.h"

namespace kyv {
namespace {

constexpr int kMost = 100;

}  // namespace

Ref<AnimalInfoView> AnimalInfoView::create() { return createView<AnimalInfoView>("game/animal/AnimalInfoView.csb"); }

void AnimalInfoView::initUI() { adaptiveMaskLayer("layout_bg"); }

void AnimalInfoView::bindEvents() {
    onRelease("layout_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::AnimalInfo); });
    addEvent(AnimalEvent::UPDATE_ANIMAL_VIEW, [this] { updateView(); });
    onTap("Image_touwei", [this] {
        if (auto* chooser = UIViewMgr::getInstance()->showView<AnimalSelectFood>(UINAME::AnimalSelectFood)) {
            chooser->setMapData(houseId_, houseItemId_, mapIndex_, AnimalSelectFood::Mode::FeedPet);
        }
        runGuideButtonCallBack();
    });
}

void AnimalInfoView::setMapData(int buildingId, int itemId, int mapId, bool fetch) {
    houseId_ = buildingId;
    houseItemId_ = itemId;
    mapIndex_ = mapId;
    if (fetch) {
        AnimalModel::getInstance()->reqGetPetHouseData(buildingId, mapId);
    } else {
        updateView();
    }
}

// Pet and house are looked up separately, so either may be missing: its part of the card then
// keeps what it last showed.
void AnimalInfoView::updateView() {
    const AnimalModel& model = *AnimalModel::getInstance();
    if (const Pet* pet = model.getPetData()) {
        // The bar takes a clamped satiety while the text prints the raw one: 130 fills the bar to
        // 100 and still reads (130/100).
        widget<ui::LoadingBar>("LoadingBar_baofudu")
            .setPercent(static_cast<float>(std::clamp(pet->satiety, 0, kMost)) * 100 / kMost);
        setText("Text_bfd", fmt::format("({}/{})", pet->satiety, kMost));
        showFavourHearts(*this, pet->favorAbility);
        setText("Text_hgd", fmt::format("({}/{})", pet->favorAbility, kMost));
        setText("Text_name", pet->name);
        const PetData* data = PetProvider::getInstance()->getById(pet->petId);
        // An id without a table entry leaves the description blank.
        setText("Text_level", data ? data->describe : "");
        auto& picture = widget<ui::Image>("Image_maowu");
        picture.setPicture(fmt::format("pet{}_l", pet->petId));
        picture.useOwnSize();
    }
    if (const PetHouse* house = model.getPetHouseData()) {
        setText("Text_mls", std::to_string(house->fodder));
    }
}

}  // namespace kyv
