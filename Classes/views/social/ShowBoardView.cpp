/*
 * Shows who may come to a banquet and starts it through MainGame. Opening the view collects the
 * ids of the player's cards; the opener then passes the board's item and recipe with getBuildid
 * and calls initData, which sorts the cards by favour and lays out the grid. Cards come first, up
 * to the limit in the board's item template, and the residents follow in the same run of indices.
 * The cells are for viewing and have no part in the invitation.
 */
#include "views/social/ShowBoardView.h"

#include <algorithm>

#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Shapes.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/ItemProvider.h"
#include "views/crafting/BulidUpgradeView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr std::string_view kTitleFont = "fonts/SiYuanSongTi.otf";
// Cells 170 apart, rows 155, the first 138 below the top; the list grows by 150 a row from the fourteenth cell.
constexpr float kColumnStep = 170;
constexpr float kRowStep = 155;
constexpr float kFirstRowDrop = 138;
// Compared with cells_ - 1, so thirteen cells leave the list's size alone and the fourteenth makes
// it grow.
constexpr int kCellsInView = 13;
constexpr float kRowGrowth = 150;
// A guest's square cell, sized for its rarity ring; the worker choice's wide tile outline would run over the next
// cells in the row.
constexpr std::string_view kGuestCell = "ui/Bulletin/guestCell.png";

// The local Ref ends with this function, so the returned reference relies on the parent keeping
// the label.
PLabel& addTitle(Node& parent, const std::string& text, float size, Vec2 position, Vec2 anchor) {
    Ref<PLabel> label = PLabel::createWithTTF(text, std::string(kTitleFont), size);
    label->setTextColor(kBlack);
    label->setAnchor(anchor);
    label->setPosition(position);
    parent.addChild(label);
    return *label;
}

std::string boardName(int itemId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    return item ? item->name : std::string();
}

}  // namespace

Ref<ShowBoardView> ShowBoardView::create() {
    return createView<ShowBoardView>("game/Bulletin/feast.csb", {"plist/Bulletin.plist", "plist/selectCardUI.plist"});
}

ShowBoardView::~ShowBoardView() = default;

void ShowBoardView::initUI() {
    adaptiveMaskLayer("hide_bg");
    onRelease("hide_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::ShowBoard, true); });
    // Ids are stored rather than pointers, so sortFriend looks each card up again and passes over
    // one that can no longer be found.
    for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
        cardIds_.push_back(card->id);
    }
    addTitle(widget<Node>("frame"), "宴会", 45, {72, 592}, kLeftMiddle);
    addTitle(widget<Node>("upgrade"), "升级", 25, {95, 34}, kLeftMiddle);
    addTitle(widget<Node>("invite"), "宴请", 25, {95, 41}, kLeftMiddle);
    onTap("invite", [this] { inVite(); });
    onTap("upgrade", [this] { upGrade(); });
}

// Call before initData: the item id decides the title and the card limit, and a null recipe hides
// the upgrade button.
void ShowBoardView::getBuildid(int itemId, const CraftRecipe* recipe, Building* building) {
    itemId_ = itemId;
    recipe_ = recipe;
    building_ = building;
}

void ShowBoardView::getInvited(int buildingId, int mapId) {
    boardId_ = buildingId;
    mapId_ = mapId;
}

void ShowBoardView::initData() {
    setShown("lv", false);
    setShown("Image_2", false);
    const std::string name = boardName(itemId_);
    addTitle(widget<Node>("frame"), name, 28, {860, 590}, kCenter);
    setText("warn", fmt::format("当前{}只会随机宴请3-5位好友！", name));
    setTextFontName(&widget<ui::Text>("warn"), kGameFont);
    sortFriend();
    checkUpGradeVisiable();
}

// Puts the higher favour first. The comparison has to stay strict, since a sort needs equal cards
// to compare false both ways.
bool ShowBoardView::mysort(const CharacterCard* first, const CharacterCard* second) {
    return first->favour > second->favour;
}

void ShowBoardView::sortFriend() {
    std::vector<CharacterCard*> cards;
    for (const int id : cardIds_) {
        if (CharacterCard* card = CharacterSystem::instance->getById(id)) {
            cards.push_back(card);
        }
    }
    // A stable sort keeps cards of equal favour in the order in which initUI collected them.
    std::ranges::stable_sort(cards, mysort);
    auto& list = widget<ui::ScrollView>("scroll");
    list.inner().removeAllChildren();
    const Item* board = ItemProvider::instance->getTemplate(itemId_);
    // The card limit is the last of the template's values; without a template or values no card is
    // shown, though the residents still are.
    const int most = board && !board->values.empty() ? board->values.back() : 0;
    const int shownCards = std::clamp(most, 0, static_cast<int>(cards.size()));
    const std::vector<Npc*> residents = MainGame::instance->getNpcList();
    // The limit does not touch the residents: a limit of 8 with ten cards and three residents
    // gives 11 cells.
    cells_ = shownCards + static_cast<int>(residents.size());
    if (cells_ - 1 >= kCellsInView) {
        // Rounds up to whole rows: for 14 cells, (13 + 5) / 6 = 3, which adds one growth of 150 to
        // the visible height. The size is set before the cells are added, because addCell measures
        // from it.
        const int rows = (cells_ - 1 + kColumns - 1) / kColumns;
        list.setInnerSize({list.innerSize().width, list.size().height + static_cast<float>(rows - 2) * kRowGrowth});
    }
    for (int i = 0; i < shownCards; ++i) {
        setFriend(i, *cards[i]);
    }
    for (int i = 0; i < std::ssize(residents); ++i) {
        // Residents carry on where the cards stop, so after eight cards the first resident takes
        // index 8.
        setNpc(shownCards + i, *residents[i]);
    }
}

void ShowBoardView::setFriend(int index, const CharacterCard& card) {
    // A card without an avatar frame leaves its place blank; the index is still used up and
    // counted in cells_.
    if (card.avatarFrame.empty()) {
        return;
    }
    addCell(index, card.rarity, fmt::format("card_avatar_{}", card.id));
}

// Residents are drawn with the ring of rarity 0.
void ShowBoardView::setNpc(int index, const Npc& npc) { addCell(index, 0, fmt::format("npc_avatar_{}", npc.npcId)); }

void ShowBoardView::addCell(int index, int rarity, const std::string& portrait) {
    auto& list = widget<ui::ScrollView>("scroll");
    const float height = list.innerSize().height;
    // Index 8 is column 2 of row 1, so its lower left corner lies at x 340 and 138 + 155 = 293
    // below the top.
    const Vec2 place{kColumnStep * static_cast<float>(index % kColumns),
                     height - kFirstRowDrop - kRowStep * static_cast<float>(index / kColumns)};
    auto& base = addAt<Sprite>(list.inner(), place, Vec2{0, 0}, std::string(kGuestCell));
    base.setName("select");
    base.setScale(0.9f);
    auto& frame = addAt<Sprite>(base, Vec2{77, 77}, kCenter, fmt::format("ui/select_card/cardRarity{}.png", rarity));
    const Size size = frame.size();
    const Ref<ShapeNode> circle = make<ShapeNode>();
    // This circle is the stencil that trims the square portrait to a round one inside the ring.
    // Its centre sits 3 below the frame's middle, while the portrait sits 5 above it.
    circle->fillCircle({size.width / 2, size.height / 2 - 3}, 68, kWhite);
    StencilClip& clip = frame.add<StencilClip>(circle);
    clip.setAlphaThreshold(0.5f);
    // A portrait with no loaded frame falls back to the picture of card 1, so the ring is not left
    // empty.
    auto& avatar = addAt<Sprite>(clip, Vec2{size.width / 2, size.height / 2 + 5}, kCenter,
                                 frames::find(portrait) ? portrait : std::string("card_avatar_1"));
    avatar.setScale(0.8f);
}

void ShowBoardView::checkUpGradeVisiable() { setShown("upgrade", recipe_ != nullptr); }

// The button is hidden without a recipe, yet a call in that state closes the view instead of
// opening an upgrade panel with nothing to show.
void ShowBoardView::upGrade() {
    if (!recipe_) {
        return UIViewMgr::getInstance()->hideView(UINAME::ShowBoard, true);
    }
    if (auto* panel = UIViewMgr::getInstance()->showView<BulidUpgradeView>(UINAME::BulidUpgrade)) {
        panel->getCraftRecipe(recipe_, building_.get());
        panel->initdata();
    }
}

// No guest is passed along, as the grid holds no selection. The toast announces the start and says
// nothing of the outcome.
void ShowBoardView::inVite() {
    MainGame::instance->inviteEat();
    showToast("开始宴请……");
}

}  // namespace kyv
