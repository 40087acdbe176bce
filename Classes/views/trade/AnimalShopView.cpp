/*
 * Lists either pets or farm animals in a grid, sorted by level, and buys the selected one. A
 * selection feeds the labels and the buy button through one index, one kind and a pointer for each
 * kind. A farm animal is bought within the press, while a pet is only asked for and settled when
 * the `BUY_PET` reply arrives. `copper_` is a copy of the player's money that the price checks and
 * the label use, so it is read again after every purchase. `initUI` with the NPC and the kind must
 * follow `create`, for it binds the grid and fills the list.
 */
#include "views/trade/AnimalShopView.h"

#include <algorithm>

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/animation/Skeleton.h"
#include "foundation/Fields.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSCommand.h"
#include "systems/pets/AnimalModel.h"
#include "systems/pets/PetProvider.h"
#include "views/cards/TipErrorView.h"
#include "world/objects/animals/AnimalProvider.h"

namespace kyv {
namespace {

/// Frames of 135 px, four to a row with 20 px between them. The content ends at the last row's frames.
constexpr GridShape kCells{
    .columns = 4, .step = {155, 155}, .margin = {0, 0}, .cellSize = {135, 135}, .anchor = {0, 1}, .endsAtCells = true};
/// The livestock that is drawn smaller.
constexpr int kLargeAnimalId = 2002;

std::string formatted(std::string text) {
    // The labels were made for 255 bytes; a longer text is cut between whole characters.
    constexpr std::size_t kMostBytes = 255;
    if (text.size() > kMostBytes) {
        std::size_t end = kMostBytes;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character starts
        // at byte 254, the cut at 255 would split it: the loop steps back once, finds the leading
        // byte and keeps 254 bytes.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        text.resize(end);
    }
    return text;
}

}  // namespace

AnimalShopView::AnimalShopView() : grid_(kCells) {}

AnimalShopView::~AnimalShopView() = default;

Ref<AnimalShopView> AnimalShopView::create() { return createView<AnimalShopView>("game/npcShop/animalShopView.csb"); }

void AnimalShopView::bindEvents() {
    onRelease("panel_box", [] { UIViewMgr::getInstance()->hideView(UINAME::AnimalShop); });
    ui::Widget& buy = widget("img_buy");
    buy.setTouchEnabled(true);
    addClickTouchEventListener(&buy, [this](ui::Widget&, TouchPhase phase) {
        // A press within half a second of the last one that counted is ignored.
        constexpr std::int64_t kPauseMicros = 500'000;
        const std::int64_t now = currentTimeMicros();
        if (phase != TouchPhase::Ended || (lastPurchase_ && now - *lastPurchase_ < kPauseMicros)) {
            return;
        }
        // Noted before the purchase is tried, so a press that is then refused also starts the
        // pause.
        lastPurchase_ = now;
        // The kind that is listed decides, as it is the one from which the selection was made.
        listedKind_ == kPets ? buyPetCallBack() : buyBtnCallBack();
    });
    grid_.onTouch = [this](int index, const Touch& touch) {
        if (touch.phase == TouchPhase::Ended) {
            select(index);
        }
    };
    bindNetCommandEventCallBack({{WSCommand::BUY_PET, [this](const std::string& body) {
                                      // The model has paid with the price in the reply, or been refused.
                                      const bool bought = parseInt(body).has_value();
                                      copper_ = MainGame::instance->money;
                                      if (bought && askedPetId_ != 0) {
                                          // Looked up by the id that was asked for, because the
                                          // player may have selected another pet while the reply
                                          // was on its way.
                                          const PetData* pet = PetProvider::getInstance()->getById(askedPetId_);
                                          showToast(fmt::format("获得了{}。", pet ? pet->name : std::string()));
                                      }
                                      // Cleared after each reply, so a later one can't announce
                                      // the same pet again.
                                      askedPetId_ = 0;
                                      updateTextData();
                                  }}});
}

void AnimalShopView::initUI(int npcId, int kind) {
    adaptiveMaskLayer("panel_box");
    kind_ = kind;
    npcId_ = npcId;
    // The grid needs its scroll view before `initData` sizes it and asks it for positions.
    grid_.bind(widget<ui::ScrollView>("scroll"));
    const char* title = npcId == kPetSellerId ? "的动物小店" : "的牧场";
    setText("text_shopName", Npc::getNpcNameById(npcId) + title);
    initData();
}

int AnimalShopView::listedCount() const {
    return static_cast<int>(listedKind_ == kPets ? pets_.size() : animals_.size());
}

void AnimalShopView::initData() {
    copper_ = MainGame::instance->money;
    animals_.clear();
    pets_.clear();
    if (kind_ == kPets) {
        pets_ = PetProvider::getInstance()->getAllPetDataList();
        std::ranges::sort(pets_, {}, &PetData::levelLimit);
    } else {
        animals_ = AnimalProvider::instance->getAllAnimalDataList();
        std::ranges::sort(animals_, {}, &AnimalData::level);
    }
    // Every kind other than pets lists farm animals, so from here on only two values occur.
    listedKind_ = kind_ == kPets ? kPets : kFarmAnimals;
    // The grid is sized before the layout, which takes its corners from it.
    setScroll();
    addAnimalLayout();
    // Cleared before `select(0)`, so that no index or pointer from the previous list lives on; -1
    // also tells `select` that there is no old mark to hide.
    selectedIndex_ = -1;
    selectedAnimal_ = nullptr;
    selectedPet_ = nullptr;
    selectedKind_ = 0;
    if (listedCount() == 0) {
        widget("img_buy").setTouchEnabled(false);
        // With nothing selected the labels show an empty name and the price 0.
        return updateTextData();
    }
    select(0);
}

void AnimalShopView::setScroll() { grid_.resize(listedCount()); }

void AnimalShopView::addAnimalLayout() {
    Node& figures = widget<Node>("pei_img_parent");
    Node& pictures = widget<Node>("img_parent");
    // The figures' parent is emptied whole, but from "img_parent" only the pictures that this view
    // added are taken, so whatever else the scene has there stays.
    figures.removeAllChildren();
    for (const Ref<ui::Image>& picture : frames_) {
        picture->removeFromParent();
    }
    for (const Ref<ui::Image>& picture : selections_) {
        picture->removeFromParent();
    }
    frames_.clear();
    selections_.clear();
    for (int index = 0; index < listedCount(); ++index) {
        // The top left corner of the cell; the offsets below count from it, hence the negative
        // heights.
        const Vec2 corner = grid_.position(index);
        const bool pet = listedKind_ == kPets;
        const int id = pet ? pets_[index]->petId : animals_[index]->animalId;
        const Ref<Skeleton> figure =
            Skeleton::load(pet ? fmt::format("spine/pet/{}", id) : fmt::format("spine/domestic/{}_1", id));
        // Half of the 135 px frame is 67.5, so the figure stands in its middle, a pet 34.5 px
        // above the lower edge and a farm animal 29.5.
        figure->setPosition(corner + Vec2{67.5f, pet ? -100.5f : -105.5f});
        figure->setScale(!pet && id == kLargeAnimalId ? 0.55f : 0.7f);
        figure->play("idle_left", true);
        figures.addChild(figure);

        ui::Image& frame = addAt<ui::Image>(pictures, corner, Vec2{0, 1}, "ui/npcshop/frame_kuang.png");
        // The tag is the row in the list, which `animalCallBack` passes on to `select`.
        frame.setTag(index);
        frames_.emplace_back(&frame);
        ui::Image& selection =
            addAt<ui::Image>(pictures, corner + Vec2{67.5f, -67.5f}, kCenter, "ui/npcshop/select_animal.png");
        // Made hidden for every cell; `select` shows the one at its index, so this list must keep
        // the order of the animals.
        selection.setVisible(false);
        selections_.emplace_back(&selection);
    }
}

void AnimalShopView::select(int index) {
    // An index outside the list leaves the present selection as it is.
    if (index < 0 || index >= listedCount()) {
        return;
    }
    if (selectedIndex_ >= 0 && selectedIndex_ < std::ssize(selections_)) {
        // Hidden before the new mark is shown, so touching the selected cell again leaves it
        // marked.
        selections_[selectedIndex_]->setVisible(false);
    }
    selections_[index]->setVisible(true);
    selectedIndex_ = index;
    selectedKind_ = listedKind_;
    if (listedKind_ == kPets) {
        selectedPet_ = pets_[index];
    } else {
        selectedAnimal_ = animals_[index];
    }
    updateTextData();
}

void AnimalShopView::animalCallBack(ui::Widget& sender, TouchPhase phase) {
    if (phase == TouchPhase::Ended) {
        select(sender.tag());
    }
}

void AnimalShopView::updateTextData() {
    std::string name;
    std::string description;
    int price = 0;
    // The kind says which pointer counts: only the one of the listed kind is ever set by `select`.
    if (selectedKind_ == kPets && selectedPet_) {
        name = selectedPet_->name;
        description = selectedPet_->describe;
        price = selectedPet_->price;
    } else if (selectedKind_ == kFarmAnimals && selectedAnimal_) {
        name = selectedAnimal_->name;
        description = selectedAnimal_->description;
        price = selectedAnimal_->price;
    }
    setText("text_myMoney", formatted(fmt::format("铜钱：{}", copper_)));
    setText("text_name", name);
    setText("text_needMoney", formatted(fmt::format("价格：{}", price)));
    setText("text_miaoshu", formatted(fmt::format("描述：{}", description)));
}

// The checks run from level to money to the limit on animals, and the first that fails gives its
// message and ends the press.
void AnimalShopView::buyBtnCallBack() {
    const AnimalData* animal = selectedAnimal_;
    if (!animal) {
        return;
    }
    if (MainGame::instance->townLevel < animal->level) {
        return showToast("等级不足！");
    }
    // Exactly enough is enough: a price of 300 passes with 300 copper.
    if (animal->price > copper_) {
        return showToast("钱不足。");
    }
    if (!AnimalProvider::instance->isBuyable(animal->animalId)) {
        return showTip("跟随到达上限啦！");
    }
    // A failed purchase ends without a message and leaves the labels alone.
    if (!AnimalProvider::instance->buyAnimal(animal->animalId)) {
        return;
    }
    // Read back from the game instead of subtracting the price, so the label follows what was
    // really paid.
    copper_ = MainGame::instance->money;
    showToast(fmt::format("获得了{}。", animal->name));
    updateTextData();
}

void AnimalShopView::buyPetCallBack() {
    const PetData* pet = selectedPet_;
    if (!pet) {
        return;
    }
    // Only one pet may follow the player, so this comes before level and price are looked at.
    if (!Player::instance->followPets.empty()) {
        return showToast("已有一个跟随宠物！");
    }
    if (MainGame::instance->townLevel < pet->levelLimit) {
        return showToast("等级不足！");
    }
    if (pet->price > copper_) {
        return showToast("钱不足。");
    }
    // Kept before the request goes out, because the reply handler takes the pet's name from it.
    // Neither money nor labels change until then.
    askedPetId_ = pet->petId;
    AnimalModel::getInstance()->reqBuyPet(pet->petId);
}

void AnimalShopView::showTip(const std::string& message) {
    if (Ref<TipErrorView> tip = TipErrorView::create(message)) {
        // Added to the shop itself, so the tip goes away with it.
        addChild(tip);
    }
}

}  // namespace kyv
