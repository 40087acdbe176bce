/*
 * Shows a pet house with its trough, its pet and the time its fodder lasts, and sends the player's
 * actions on to AnimalModel. setMapData stores which house is meant and requests its data;
 * updateView then draws what the model holds each time UPDATE_ANIMAL_VIEW arrives. The handlers do
 * not alter the display themselves, apart from toasts and opening other views.
 */
#include "views/animals/AnimalHouseView.h"

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/ItemProvider.h"
#include "systems/pets/AnimalModel.h"
#include "views/animals/AnimalInfoView.h"
#include "views/animals/AnimalSelectFood.h"

namespace kyv {
namespace {

constexpr int kMostSatiety = 100;
constexpr Size kSatietyBar{21, 111};
constexpr std::int64_t kDay = 86'400'000;

// The bounds are 20 and 80: 19 is hungry, 20 to 79 is in between, 80 and above is full.
std::string_view satietyWord(int satiety) {
    if (satiety < 20) {
        return "饥饿";
    }
    return satiety >= 80 ? "饱腹" : "不饱";
}

// The picture goes in first, because the size is then taken from it.
void showOwnSize(BaseView& view, std::string_view name, std::string_view picture) {
    auto& image = view.widget<ui::Image>(name);
    image.setPicture(picture);
    image.useOwnSize();
}

}  // namespace

// Hearts fill at 30, 70 and 100, so a favour of 75 shows two full hearts and one empty.
void showFavourHearts(BaseView& view, int favour) {
    const int full = favour >= 100 ? 3 : favour >= 70 ? 2 : favour >= 30 ? 1 : 0;
    for (int heart = 1; heart <= 3; ++heart) {
        showOwnSize(view, fmt::format("Image_xin{}", heart), heart <= full ? "animal/img18.png" : "animal/img19.png");
    }
}

Ref<AnimalHouseView> AnimalHouseView::create() {
    return createView<AnimalHouseView>("game/animal/AnimalHouseView.csb");
}

void AnimalHouseView::initUI() { adaptiveMaskLayer("layout_bg"); }

void AnimalHouseView::bindEvents() {
    onRelease("layout_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::AnimalHouse); });
    addEvent(AnimalEvent::UPDATE_ANIMAL_VIEW, [this] { updateView(); });
    // Without a pet the food chooser is not opened, only a toast shown.
    onTap("Image_tianjia", [this] {
        if (!AnimalModel::getInstance()->getPetData()) {
            return showToast("你需要一只宠物。");
        }
        if (auto* chooser = UIViewMgr::getInstance()->showView<AnimalSelectFood>(UINAME::AnimalSelectFood)) {
            chooser->setMapData(houseId_, houseItemId_, mapIndex_, AnimalSelectFood::Mode::FillTrough);
        }
    });
    onTap("Image_addmao", [this] {
        AnimalModel::getInstance()->reqPlacePet(mapIndex_, houseId_);
        runGuideButtonCallBack();
    });
    onTap("Panel_xingxiang", [this] {
        if (auto* info = UIViewMgr::getInstance()->showView<AnimalInfoView>(UINAME::AnimalInfo)) {
            info->setMapData(houseId_, houseItemId_, mapIndex_, false);
        }
        // Runs even when showView returned null.
        runGuideButtonCallBack();
    });
    onTap("Image_xiugai", [this] {
        const Pet* pet = AnimalModel::getInstance()->getPetData();
        if (!pet) {
            return;
        }
        // updateView seeds typedName_ with the current name, so tapping without an edit ends here
        // and sends no request.
        if (typedName_ == pet->name) {
            return showToast("不能与原来的宠物名相同。");
        }
        AnimalModel::getInstance()->reqUpdatePetName(pet->id, typedName_);
    });
    auto& field = widget<ui::TextField>("TextField_petName");
    field.setAlignment(HAlign::Center);
    field.onChange = [this, &field](ui::TextField::Change change) {
        if (change == ui::TextField::Change::Edited) {
            typedName_ = field.string();
        }
    };
}

// The ids are kept before the request, since updateView and the tap handlers read them later.
void AnimalHouseView::setMapData(int buildingId, int itemId, int mapId) {
    houseId_ = buildingId;
    houseItemId_ = itemId;
    mapIndex_ = mapId;
    AnimalModel::getInstance()->reqGetPetHouseData(buildingId, mapId);
}

void AnimalHouseView::updateView() {
    const PetHouse* house = AnimalModel::getInstance()->getPetHouseData();
    const Item* item = ItemProvider::instance->getTemplate(houseItemId_);
    // Nothing is redrawn until both the house data and its item template are there.
    if (!house || !item) {
        return;
    }
    showOwnSize(*this, "Image_fanwei", "animal/img7.png");
    showOwnSize(*this, "Image_maowu", item->frameName);
    setText("Text_level", fmt::format("{}范围", item->name));
    setText("Text_tips", item->description);
    setText("Text_houseName", item->name);
    // A trough without a capacity shows as empty.
    widget<ui::LoadingBar>("LoadingBar_shicao")
        .setPercent(
            house->maxFodder > 0 ? static_cast<float>(house->fodder) * 100 / static_cast<float>(house->maxFodder) : 0);

    const Pet* pet = AnimalModel::getInstance()->getPetData();
    // Exactly one of the two panels is visible, depending on whether there is a pet.
    setShown("Panel_pet", pet != nullptr);
    setShown("Panel_pet_kong", pet == nullptr);
    if (pet) {
        showOwnSize(*this, "Image_xingxiang", fmt::format("pet{}_l", pet->petId));
        // Clamped so that the bar stays within its 111 height; a satiety of 50 gives 55.5.
        const float filled = static_cast<float>(std::clamp(pet->satiety, 0, kMostSatiety)) / kMostSatiety;
        widget<ui::Layout>("Panel_bar").setSize({kSatietyBar.width, filled * kSatietyBar.height});
        setText("Text_state", satietyWord(pet->satiety));
        setText("Text_haogandu", std::to_string(pet->favorAbility));
        showFavourHearts(*this, pet->favorAbility);
        auto& field = widget<ui::TextField>("TextField_petName");
        field.setEnabled(true);
        field.setString(pet->name);
        // Set along with the field, so an update also replaces a name that was typed but not sent.
        typedName_ = pet->name;
    }

    // In milliseconds, with negatives counted as 0. For 90,061,000 that is 1 day and 3,661 seconds
    // left over, shown as 1天1时1分.
    const std::int64_t keep = std::max<std::int64_t>(house->keepSatietyTime, 0);
    const std::int64_t days = keep / kDay;
    const std::int64_t seconds = keep / 1000 - days * 86'400;
    setText("Text_times", fmt::format("{}天{}时{}分", days, seconds / 3600, seconds % 3600 / 60));
    // Any other house type leaves the label as it is.
    if (house->petHouseType == 1 || house->petHouseType == 2) {
        setText("Text_kongname", house->petHouseType == 2 ? "空狗屋" : "空猫屋");
    }
}

}  // namespace kyv
