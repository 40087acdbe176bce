#include <fmt/format.h>

#include <limits>

#include "actors/player/Reach.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Input.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/labels/RichLabel.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/Backpack.h"
#include "tests/journeys/Collecting.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Talking.h"
#include "tests/support/game/Journey.h"
#include "views/album/CollectionCardDetailView.h"
#include "views/album/CollectionCardView.h"
#include "views/album/CollectionItemNavigateView.h"
#include "views/album/CollectionItemNode.h"
#include "views/album/CollectionItemView.h"
#include "views/album/ItemIntroduceView.h"
#include "views/album/MainCollectionView.h"
#include "views/album/SuccessView.h"
#include "views/hud/MainView.h"
#include "views/hud/PlayerUpgradeView.h"
#include "views/townsfolk/SendNpcGiftView.h"

namespace kyv {
namespace {

using namespace collecting;

/// Whether the picture widget shows that frame.
bool shows(const ui::Image& image, const std::string& frame) {
    return image.frame() != nullptr && image.frame() == frames::find(frame).get();
}

constexpr int kCardsButton = 0;
constexpr int kLivestockButton = 3;

CollectionCardView& cardPage() { return dynamic_cast<CollectionCardView&>(*album().currentPage()); }
CollectionCardDetailView& detail() { return Journey::view<CollectionCardDetailView>(UINAME::CollectionCardDetail); }

ui::Text& label(int button) { return album().buttons().at(button)->tagNode->widget<ui::Text>("name"); }
float buttonY(int button) { return album().buttons().at(button)->tagNode->y(); }

std::string text(BaseView& view, std::string_view name) { return view.widget<ui::Text>(name).string(); }

std::string cardName(int id) {
    const CharacterTemplate* card = CharacterSystem::instance->getTemplate(id);
    return card ? card->name : std::string();
}

/// The vertical name on the panel's banner.
std::string banner(BaseView& page) {
    auto* name = page.widget<Node>("nameFrame").childByTag<PLabel>(1);
    return name ? name->getString() : std::string();
}

int rarityOf(int id) { return CharacterSystem::instance->getTemplate(id)->rarity; }

// What the smith sells for the album's sets: a crab cage and a snare, a set each of the tools, and stone, whose reward
// has two rungs.
constexpr int kCrabCage = 6001;
constexpr int kSnare = 65001;
constexpr int kAlbumStone = 12002;
constexpr int kClay = 12004;
constexpr int kStonesBought = 50;
constexpr int kCageSet = 14;
constexpr int kSnareSet = 16;
constexpr int kOreSet = 6;
// Album entries with their own sources.
constexpr int kBakedPotato = 14001;
constexpr int kCake = 14004;
constexpr int kStrawberry = 11001;
constexpr int kRiverFish = 16001;
constexpr int kCrab = 17001;
constexpr int kGown = 41001;
constexpr int kWardrobe = 36006;
constexpr int kCarrot = 10005;

/// Buys, at the smith's counter in town, what the tools' set and the stone's rungs ask for.
void shopForTheAlbum(Journey& journey) {
    journey.walkTo(errands::kTownGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), errands::kTownMapId);
    errands::buyAt(journey, errands::kSmithCounter, kCrabCage, 1);
    errands::buyAt(journey, errands::kSmithCounter, kSnare, 1);
    errands::buyAt(journey, errands::kSmithCounter, kAlbumStone, kStonesBought);
    ASSERT_EQ(Journey::inBackpack(kAlbumStone), kStonesBought);
}

// The butcher in town likes baked potatoes, five of which are in a new account's bag: each counts 24 favour.
constexpr int kButcher = 17;
constexpr int kBakedPotatoesHeld = 5;

/// Gives the butcher the bag's baked potatoes, one after the other, and hears his thanks for each.
void befriendTheButcher(Journey& journey) {
    Npc* butcher = Journey::game().getNpcById(kButcher);
    ASSERT_NE(butcher, nullptr);
    // He stays where his walk ends, so that where he wanders to is no part of the giving.
    butcher->idleCountdown = std::numeric_limits<int>::max();
    ASSERT_TRUE(journey.waitUntil([butcher] { return butcher->moverState == AutoMover::MoverState::Idle; }, 900));
    // The take button offers a gift to whoever stands in front: it is tapped once he does, who likes the potatoes.
    const auto pickerIsHis = [] {
        return Journey::isOpen(UINAME::SendNpcGift) &&
               Journey::view<SendNpcGiftView>(UINAME::SendNpcGift).checkGiftType(kBakedPotato) ==
                   SendNpcGiftView::Liked;
    };
    // With nobody else beside him, the one in front is he.
    const auto standsAlone = [butcher] {
        return std::ranges::none_of(Journey::game().getNpcList(), [butcher](const Npc* other) {
            return other != butcher && other->getPos().distanceTo(butcher->getPos()) < 3.0f * kTileSize;
        });
    };
    for (int tries = 0; tries < 20 && !Journey::isOpen(UINAME::SendNpcGift); ++tries) {
        try {
            journey.approach(reach::cellAt(butcher->mapPos));
        } catch (const std::runtime_error&) {
            // Another resident stands in the way; he is walked round the next time.
            journey.runFor(1);
            continue;
        }
        if (standsAlone() && journey.waitUntil([&journey] { return journey.isShowing("Panel_zhuaqu"); }, 30)) {
            journey.tap("Panel_zhuaqu");
            (void)journey.waitUntil([] { return Journey::isOpen(UINAME::SendNpcGift); });
        } else {
            journey.runFor(1);
        }
    }
    ASSERT_TRUE(pickerIsHis());
    journey.waitForTouches();
    for (int gift = 0; gift < kBakedPotatoesHeld; ++gift) {
        const std::vector<Item*> giftable = Backpack::instance->getItemListByPresentable();
        const auto index = std::ranges::find(giftable, kBakedPotato, &Item::itemId) - giftable.begin();
        std::vector<ui::Layout*> areas;
        for (const Ref<Node>& child : Journey::view<SendNpcGiftView>(UINAME::SendNpcGift).widget("scroll").children()) {
            if (auto* area = dynamic_cast<ui::Layout*>(child.get())) {
                areas.push_back(area);
            }
        }
        ASSERT_LT(index, std::ssize(areas));
        journey.tap(*areas.at(index));
        journey.tap(Journey::view<SendNpcGiftView>(UINAME::SendNpcGift).widget("btn"));
        journey.runFor(0.5f);
        talking::talkThrough(journey);
    }
    ASSERT_EQ(butcher->favor, kBakedPotatoesHeld * 24);
    journey.tap(Vec2{40, 40});
    ASSERT_FALSE(Journey::isOpen(UINAME::SendNpcGift));
}

/// The touch area that the page lays over a node of its list or of its cost cells.
const Node& areaOver(const Node& node) {
    for (const Ref<Node>& child : node.parent()->children()) {
        if (dynamic_cast<const ui::Layout*>(child.get()) && child->position() == node.position()) {
            return *child;
        }
    }
    throw std::runtime_error("no touch area lies over the node");
}

void tapEntry(Journey& journey, int id) {
    const CollectionItemNode* cell = itemPage().cellOf(id);
    ASSERT_NE(cell, nullptr) << id;
    journey.tap(areaOver(*cell));
    ASSERT_EQ(itemPage().selectedCell(), cell) << id;
}

/// The touch areas of the shown entry's cost cells, in order: the copper first when it costs any.
std::vector<const Node*> costAreas() {
    std::vector<const Node*> areas;
    for (const Ref<Node>& child : itemPage().widget<Node>("needNode").children()) {
        if (dynamic_cast<const ui::Layout*>(child.get())) {
            areas.push_back(child.get());
        }
    }
    return areas;
}

/// Taps the page's background, in the gap between its list and its panel.
void tapPageBackground(Journey& journey) {
    const Node& frame = itemPage().widget<Node>("frame");
    journey.tap(Journey::screenCenter(frame) + (frame.toWorld({1046, 465}) - frame.worldBox().center()));
}

Node* source(int tag) { return itemPage().widget<Node>("sourceNode").childByTag(tag); }
std::string sourceText(int tag) {
    auto* text = dynamic_cast<ui::Text*>(source(tag));
    return text ? text->string() : std::string();
}
std::string detailText(int tag) {
    auto* text = itemPage().widget<Node>("itemDetail").childByTag<ui::Text>(tag);
    return text ? text->string() : std::string();
}
std::string claimLabel(int missionId) {
    ui::Image* button = itemPage().claimButtonOf(missionId);
    auto* label = button ? button->childByTag<PLabel>(1) : nullptr;
    return label ? label->getString() : std::string();
}
std::string claimCount(int missionId) {
    ui::Image* button = itemPage().claimButtonOf(missionId);
    auto* count = button ? button->childByTag<ui::Text>(2) : nullptr;
    return count ? count->string() : std::string();
}
std::string rewardLine() { return itemPage().widget<ui::Text>("rewardT").string(); }

/// The frame of the category column, the card pages, every item page with its sources, and the rewards of a set and
/// of an item's rungs, which a new login keeps.
TEST_F(Journey, Album) {
    enterFarm();
    shopForTheAlbum(*this);
    befriendTheButcher(*this);
    openAlbum(*this);
    snapshot("cards");

    // Button 0 is chosen and shows the cards; the others wait at the smaller size.
    ASSERT_EQ(album().buttons().size(), 6u);
    EXPECT_EQ(label(0).string(), "仙缘");
    EXPECT_EQ(label(0).style().fontSize, 48);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(label(i).style().fontSize, 40) << i;
    }
    EXPECT_FALSE(album().selected()->open);

    // The cards the player owns come first, then the locked ones, each by rarity.
    CollectionCardView& cards = cardPage();
    const auto& cells = cards.cells();
    const std::size_t owned = CharacterSystem::instance->getCards().size();
    ASSERT_EQ(cells.size(), CharacterSystem::instance->templates().size());
    ASSERT_EQ(owned, 2u);
    for (std::size_t k = 1; k < cells.size(); ++k) {
        if (k != owned) {
            EXPECT_GE(rarityOf(cells[k - 1]->entryId), rarityOf(cells[k]->entryId)) << k;
        }
    }
    const int first = cells[0]->entryId;
    const int second = cells[1]->entryId;
    EXPECT_EQ(cards.selectedCell(), cells[0]);
    EXPECT_EQ(banner(cards), cardName(first));
    EXPECT_EQ(text(cards, "favorT"), "0");
    EXPECT_FALSE(cards.widget<Node>("lock").isVisible());
    EXPECT_TRUE(cells[0]->isNew) << "nothing has been looked at yet";

    // The like panel opens and closes, and a new choice hides it.
    tap(cards.widget<Node>("love"));
    EXPECT_TRUE(cards.widget<Node>("loveShowNode").isVisible());
    snapshot("likes");
    tap(*cards.widget<Node>("scroll").findDescendant("cell1"));
    EXPECT_FALSE(cards.widget<Node>("loveShowNode").isVisible());
    EXPECT_EQ(banner(cards), cardName(second));
    EXPECT_FALSE(CollectionSystem::instance->checkNewCard(first)) << "leaving the cell reads its mark";
    EXPECT_FALSE(cells[0]->isNew);

    // A locked card shows no favour and the lock.
    tap(*cards.widget<Node>("scroll").findDescendant("cell2"));
    EXPECT_EQ(text(cards, "favorT"), "0");
    EXPECT_TRUE(cards.widget<Node>("lock").isVisible());
    EXPECT_EQ(banner(cards), cardName(cells[2]->entryId));
    snapshot("locked");

    // The detail page walks from the last owned card into the locked ones, and stops at the end.
    tap(*cards.widget<Node>("scroll").findDescendant("cell1"));
    tap(cards.widget<Node>("detail"));
    ASSERT_TRUE(isOpen(UINAME::CollectionCardDetail));
    waitForTouches();
    EXPECT_EQ(detail().cells().size(), 3u);
    EXPECT_EQ(text(detail(), "name"), cardName(second));
    EXPECT_TRUE(text(detail(), "skillname").ends_with("："));
    snapshot("detail");
    tap(detail().widget<Node>("downBtn"));
    EXPECT_TRUE(detail().currentLocked);
    EXPECT_EQ(text(detail(), "name"), cardName(cells[2]->entryId));
    EXPECT_TRUE(text(detail(), "skillname").ends_with(":"));
    EXPECT_TRUE(detail().widget<Node>("accessory").isVisible());
    snapshot("detailLocked");
    for (std::size_t k = 3; k < cells.size(); ++k) {
        tap(detail().widget<Node>("downBtn"));
    }
    EXPECT_EQ(text(detail(), "name"), cardName(cells.back()->entryId));
    EXPECT_EQ(detail().cells().size(), 2u) << "the last card has none after it";
    tap(detail().widget<Node>("downBtn"));
    EXPECT_EQ(text(detail(), "name"), cardName(cells.back()->entryId));
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::CollectionCardDetail));

    // The first button's other page: the residents, black while their favour is below 100.
    tap(*album().buttons()[kCardsButton]->touchArea);
    ASSERT_EQ(album().childTabs().size(), 1u);
    tap(*album().childTabs().front());
    EXPECT_EQ(label(0).string(), "居民");
    auto& residents = cardPage();
    ASSERT_FALSE(residents.cells().empty());
    EXPECT_FALSE(residents.widget<Node>("detail").isVisible());
    EXPECT_EQ(residents.checkNpc(game().getNpcById(talking::kTian)), static_cast<int>(CollectionItemType::Missing));
    EXPECT_NE(residents.checkNpc(game().getNpcById(kButcher)), static_cast<int>(CollectionItemType::Missing))
        << "a friend of 100 and more is collected";
    const auto butcherCell = std::ranges::find(residents.cells(), kButcher, &CollectionAvatarNode::entryId);
    ASSERT_NE(butcherCell, residents.cells().end());
    tap(*residents.widget<Node>("scroll").findDescendant(
        fmt::format("cell{}", butcherCell - residents.cells().begin())));
    EXPECT_EQ(text(residents, "favorT"), "120");
    EXPECT_TRUE(shows(residents.widget<ui::Image>("favor"), "ui/collection/Favor_2.png"));
    snapshot("residents");

    // The livestock button opens its one sub-tab and moves the buttons below it down; choosing it brings them home.
    const float home4 = album().homeOf(4).y;
    tap(*album().buttons()[kLivestockButton]->touchArea);
    runFor(0.3f);
    ASSERT_EQ(album().childTabs().size(), 1u);
    EXPECT_FLOAT_EQ(buttonY(4), home4 - 105);
    EXPECT_EQ(label(0).style().fontSize, 40);
    EXPECT_EQ(label(kLivestockButton).style().fontSize, 48);
    snapshot("subTab");
    tap(*album().childTabs().front());
    runFor(0.3f);
    EXPECT_EQ(label(kLivestockButton).string(), "宠物");
    EXPECT_FLOAT_EQ(buttonY(4), home4);
    EXPECT_TRUE(album().childTabs().empty());

    // The food page: the first entry shows its name, stamina, level and recipe, and the price panel toggles.
    showPage(*this, "食物");
    EXPECT_EQ(itemPage().selectedCell()->entryId, kBakedPotato);
    EXPECT_EQ(detailText(1), "烤土豆");
    EXPECT_TRUE(detailText(2).starts_with(" +") && detailText(2).ends_with("体力")) << detailText(2);
    EXPECT_EQ(detailText(4), " 1级");
    tap(itemPage().widget<Node>("priceImg"));
    EXPECT_TRUE(itemPage().widget<Node>("priceNode").isVisible());
    snapshot("food");
    tap(itemPage().widget<Node>("priceImg"));
    EXPECT_FALSE(itemPage().widget<Node>("priceNode").isVisible());

    // The cake is sold as a recipe by the seed seller; its strawberries are short in the backpack, so they read red.
    tapEntry(*this, kCake);
    EXPECT_EQ(sourceText(2), "田婶(民居)");
    tap(*source(2));
    EXPECT_NE(itemPage().popUp(2), nullptr) << "the seller's place tip";
    snapshot("foodSeller");
    tap(*source(2));
    EXPECT_EQ(itemPage().popUp(2), nullptr);
    const std::vector<const Node*> costs = costAreas();
    ASSERT_EQ(costs.size(), 4u) << "copper and three materials";
    tap(*costs[0]);
    ASSERT_NE(itemPage().popUp(1), nullptr);
    EXPECT_FALSE(itemPage().popUp(1)->childByTag(2)->isVisible()) << "copper has no page of its own";
    tapPageBackground(*this);
    EXPECT_EQ(itemPage().popUp(1), nullptr) << "the page's background closes the pop-ups";
    tap(*costs[1]);
    ASSERT_NE(itemPage().popUp(1), nullptr);
    Node& openAlbumLink = *itemPage().popUp(1)->childByTag(2);
    ASSERT_TRUE(openAlbumLink.isVisible());
    snapshot("costTip");
    tap(openAlbumLink);
    EXPECT_EQ(album().checkTagType(), CollectionChildType::Plant);
    EXPECT_EQ(label(4).string(), "植物");
    EXPECT_EQ(itemPage().selectedCell()->entryId, kStrawberry);
    snapshot("plants");

    // Fish and crabs have pictures of their own.
    showPage(*this, "鱼蟹");
    EXPECT_EQ(itemPage().selectedCell()->entryId, kRiverFish);
    auto picture = [] { return dynamic_cast<ui::Image*>(source(5)); };
    ASSERT_NE(picture(), nullptr);
    EXPECT_TRUE(shows(*picture(), "ui/collection/fishImg.png"));
    tapEntry(*this, kCrab);
    EXPECT_TRUE(shows(*picture(), "ui/collection/crabImg.png"));
    snapshot("seafood");

    // The ores: the mine's entrance, the ore's cell and its rock, which stands no taller than its place.
    // The stone bought is new until its cell is left: then its mark goes, and the server keeps that.
    showPage(*this, "矿石");
    ASSERT_EQ(itemPage().selectedCell()->entryId, kAlbumStone);
    EXPECT_TRUE(itemPage().selectedCell()->isNew);
    EXPECT_TRUE(itemPage().cellOf(kAlbumStone)->widget<Node>("new").isVisible());
    tapEntry(*this, kClay);
    EXPECT_FALSE(itemPage().cellOf(kAlbumStone)->widget<Node>("new").isVisible()) << "leaving it reads its mark";
    EXPECT_FALSE(CollectionSystem::instance->checkNewCollection(UnReadType::Item, kAlbumStone));
    tapEntry(*this, kAlbumStone);
    EXPECT_EQ(sourceText(2), "矿洞入口");
    EXPECT_NE(itemPage().widget<Node>("needNode").childByTag(7), nullptr) << "the ore's cell";
    auto* rock = dynamic_cast<Skeleton*>(source(5));
    ASSERT_NE(rock, nullptr);
    EXPECT_LE(rock->scale().y, 1.0f) << "a short rock is not blown up over the lines";
    snapshot("ores");

    // The stone's two rungs: ten, then fifty, then none left. Each claim pays jade.
    const int jade = game().diamond;
    EXPECT_EQ(rewardLine(), "数量达10份可领取奖励");
    EXPECT_TRUE(shows(itemPage().widget<ui::Image>("rewardBtn"), "ui/collection/getReward.png"));
    // The first is claimed and the pets chosen in one stroke (their button reads "宠物" since it was chosen): the
    // answer finds the pets' page, which shows no item and draws no line; the stone's line is drawn anew when the
    // stone is chosen again.
    const Vec2 rung = screenCenter(itemPage().widget<Node>("rewardBtn"));
    const Vec2 pets = screenCenter(*album().buttons()[kLivestockButton]->touchArea);
    waitForTouches();
    touchDown(rung, 0);
    touchDown(pets, 1);
    input::queueTouch(0, TouchPhase::Ended, rung);
    input::queueTouch(1, TouchPhase::Ended, pets);
    step();
    settle();
    ASSERT_EQ(album().checkTagType(), CollectionChildType::Pet);
    EXPECT_EQ(game().diamond, jade + 2);
    EXPECT_FALSE(itemPage().widget<Node>("rewardBtn").isVisible());
    EXPECT_FALSE(itemPage().widget<Node>("rewardT").isVisible());
    showPage(*this, "矿石");
    tapEntry(*this, kAlbumStone);
    EXPECT_EQ(rewardLine(), "数量达50份可领取奖励");
    tap(itemPage().widget<Node>("rewardBtn"));
    settle();
    EXPECT_EQ(rewardLine(), "已全部领取");
    EXPECT_TRUE(shows(itemPage().widget<ui::Image>("rewardBtn"), "ui/newSquad/greyBtn.png"));
    tap(itemPage().widget<Node>("rewardBtn"));
    settle();
    const int afterRungs = game().diamond;
    EXPECT_EQ(afterRungs, jade + 2 + 5) << "a grey button claims nothing";
    // The ores' set is far from complete: its button sends nothing.
    EXPECT_EQ(claimCount(kOreSet), "1/6");
    tap(*itemPage().claimButtonOf(kOreSet));
    settle();
    EXPECT_EQ(game().diamond, afterRungs);

    showPage(*this, "产物");
    snapshot("products");

    // The buildings and tools: the smith's cage and snare make a set each. Both are claimed in one stroke, before
    // either answer: each answer turns its own button.
    showPage(*this, "建筑");
    for (const int set : {kCageSet, kSnareSet}) {
        ASSERT_NE(itemPage().claimButtonOf(set), nullptr) << set;
        EXPECT_EQ(claimCount(set), "1/1");
        EXPECT_TRUE(shows(*itemPage().claimButtonOf(set), "ui/collection/greenBtn.png"));
    }
    tapEntry(*this, kCrabCage);
    EXPECT_EQ(sourceText(2), "老铁(民居)");
    snapshot("buildings");
    const Vec2 cage = screenCenter(*itemPage().claimButtonOf(kCageSet));
    const Vec2 snare = screenCenter(*itemPage().claimButtonOf(kSnareSet));
    waitForTouches();
    touchDown(cage, 0);
    touchDown(snare, 1);
    input::queueTouch(0, TouchPhase::Ended, cage);
    input::queueTouch(1, TouchPhase::Ended, snare);
    step();
    settle();
    for (const int set : {kCageSet, kSnareSet}) {
        EXPECT_EQ(claimLabel(set), "已领取") << set;
        EXPECT_TRUE(shows(*itemPage().claimButtonOf(set), "ui/collection/greyBtn.png")) << set;
    }
    EXPECT_EQ(game().diamond, afterRungs + 5 + 5);

    // The clothes: a garment from the embroiderer hangs on its stand; the wardrobe is made at the bench.
    showPage(*this, "衣物");
    EXPECT_EQ(itemPage().selectedCell()->entryId, kGown);
    EXPECT_EQ(sourceText(2), "绣娘(民居)");
    snapshot("clothes");
    tapEntry(*this, kWardrobe);
    EXPECT_EQ(source(2), nullptr) << "a made garment has no seller";

    // The farm animals and pets are bought from the rancher and the pet seller.
    showPage(*this, "畜牧");
    EXPECT_EQ(sourceText(2), "牛伯(鸡舍)");
    EXPECT_NE(itemPage().widget<Node>("needNode").childByTag(2), nullptr) << "its products";
    snapshot("livestock");
    showPage(*this, "宠物");
    EXPECT_EQ(sourceText(2), "小满(猫屋)");
    EXPECT_NE(itemPage().widget<Node>("needNode").childByTag(3), nullptr) << "its gifts";
    snapshot("pets");

    // A second visit finds the page as it was left.
    showPage(*this, "矿石");
    EXPECT_EQ(itemPage().selectedCell()->entryId, kAlbumStone);
    EXPECT_EQ(rewardLine(), "已全部领取");

    // The backdrop closes the album and leaves the HUD's dot as the marks say.
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::MainCollection));
    const auto* hud = views().getView<MainView>(UINAME::Main);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->townRedPoints.contains(TownSubBtn::Collection) && hud->townRedPoints.at(TownSubBtn::Collection),
              CollectionSystem::instance->checkAllTagWarning());

    // The read marks, the rewards and the jade are the server's too.
    const int claimed = game().diamond;
    logInAgain();
    EXPECT_FALSE(CollectionSystem::instance->checkNewCard(first));
    EXPECT_FALSE(CollectionSystem::instance->checkNewCard(second));
    EXPECT_FALSE(CollectionSystem::instance->checkNewCollection(UnReadType::Item, kAlbumStone));
    EXPECT_EQ(game().diamond, claimed);
    openAlbum(*this);
    showPage(*this, "建筑");
    EXPECT_EQ(claimLabel(kCageSet), "已领取");
    EXPECT_EQ(claimLabel(kSnareSet), "已领取");
    tap(*itemPage().claimButtonOf(kCageSet));
    settle();
    showPage(*this, "矿石");
    tapEntry(*this, kAlbumStone);
    EXPECT_EQ(rewardLine(), "已全部领取");
    EXPECT_EQ(game().diamond, claimed);
}

// The field before the house: two rows of three, tilled from the row above it and sown from either side.
constexpr MapCell kFieldAbove{57, 16};
constexpr MapCell kFieldBelow{57, 19};
constexpr MapCell kPond{48, 19};
constexpr int kHoe = 2001;
constexpr int kAlbumCan = 4001;
constexpr int kAlbumCarrotSeed = 8006;
constexpr int kMarkets = static_cast<int>(AchievementType::Markets);

/// From that side: sows the row in front, one seed or three, or waters it, or harvests what is ripe there.
void sowFrom(Journey& journey, MapCell side, Direction facing, const char* pattern) {
    journey.walkTo(side);
    journey.face(facing);
    journey.selectTool(kAlbumCarrotSeed).tap(pattern);
    journey.useTool();
}
void waterFrom(Journey& journey, MapCell side, Direction facing) {
    journey.walkTo(side);
    journey.face(facing);
    journey.selectTool(kAlbumCan).useTool(0.7f);
}
void harvestFrom(Journey& journey, MapCell side, Direction facing) {
    journey.walkTo(side);
    journey.face(facing);
    journey.runFor(0.3f);
    const Vec2 button = Journey::screenCenter(journey.showing("btn_caiji"));
    journey.touchDown(button);
    journey.runFor(4);
    journey.touchUp(button);
    journey.settle();
}

/// Grows carrots on the field, three in the row above and one or three in the row below, and pulls them.
void growCarrots(Journey& journey, const char* lowerPattern) {
    using namespace std::chrono_literals;
    journey.selectTool(kAlbumCan).useOn(kPond);
    journey.walkTo(kFieldAbove);
    journey.face(Direction::Down);
    journey.selectTool(kHoe).useTool(1.2f);
    sowFrom(journey, kFieldAbove, Direction::Down, "seed_2");
    sowFrom(journey, kFieldBelow, Direction::Up, lowerPattern);
    for (const auto wait : {60s, 30s, 30s}) {
        waterFrom(journey, kFieldAbove, Direction::Down);
        waterFrom(journey, kFieldBelow, Direction::Up);
        journey.skipTime(wait);
    }
    harvestFrom(journey, kFieldAbove, Direction::Down);
    harvestFrom(journey, kFieldBelow, Direction::Up);
}

/// The title and the progress of the list's first row.
std::string firstTitle() {
    Node* row = achievements().widget<Node>("listView").findDescendant("row0");
    if (!row) {
        return {};
    }
    for (const Ref<Node>& child : row->children()) {
        if (auto* heading = dynamic_cast<PLabel*>(child.get())) {
            return heading->getString();
        }
    }
    return {};
}
std::string firstProgress() {
    Node* row = achievements().widget<Node>("listView").findDescendant("row0");
    auto* progress = row ? dynamic_cast<ui::RichText*>(row->findDescendant("progress")) : nullptr;
    return progress ? progress->string() : std::string();
}

/// The rows of the achievements list, from the top.
std::vector<Node*> achievementRows() {
    std::vector<Node*> rows;
    for (int index = 0;; ++index) {
        Node* row = achievements().widget<Node>("listView").findDescendant(fmt::format("row{}", index));
        if (!row) {
            return rows;
        }
        rows.push_back(row);
    }
}

/// Whether the node or one below it shows that frame.
bool showsBelow(const Node& node, const std::string& frame) {
    if (const auto* image = dynamic_cast<const ui::Image*>(&node); image && shows(*image, frame)) {
        return true;
    }
    return std::ranges::any_of(node.children(), [&frame](const Ref<Node>& child) { return showsBelow(*child, frame); });
}

/// The touch area over the level-up screen's cell of that item.
const Node& levelUpCellOf(int itemId) {
    auto& grid = Journey::view<PlayerUpgradeView>(UINAME::PlayerUpgrade).widget<ui::ScrollView>("scroll");
    for (const Ref<Node>& cell : grid.inner().children()) {
        if (!dynamic_cast<const ui::Layout*>(cell.get()) && showsBelow(*cell, fmt::format("item_{}", itemId))) {
            return areaOver(*cell);
        }
    }
    throw std::runtime_error(fmt::format("the level-up screen shows no item {}", itemId));
}

/// The achievements, from the town menu: harvests reach the first of the farming ones, which is claimed and gives way
/// to the next of its group; the categories switch the list, and nothing unreached is claimed.
TEST_F(Journey, Achievements) {
    enterFarm();
    const int jade = game().diamond;
    growCarrots(*this, "seed_2");
    ASSERT_EQ(inBackpack(kCarrot), 6);
    openAchievements(*this);
    snapshot("farming");
    EXPECT_EQ(achievements().currentType(), AchievementType::Farming);
    EXPECT_EQ(achievements().selected()->widget<ui::Text>("btnName").string(), "劝课农桑");
    EXPECT_EQ(firstTitle(), "[小有收成]");
    EXPECT_EQ(firstProgress(), "6/10");
    ASSERT_FALSE(achievements().claimButtons().empty());
    EXPECT_TRUE(shows(*achievements().claimButtons().front(), "ui/chengjiuUI/greyBtn.png"));
    tap(*achievements().claimButtons().front());
    settle();
    EXPECT_EQ(game().diamond, jade) << "an unreached achievement claims nothing";
    tap(Vec2{12, 12});
    ASSERT_FALSE(isOpen(UINAME::Success));

    // Four more make ten, and the reached one is claimed: the next of its group takes its row.
    growCarrots(*this, "seed_1");
    ASSERT_EQ(inBackpack(kCarrot), 10);
    openAchievements(*this);
    EXPECT_EQ(firstProgress(), "10/10");
    EXPECT_TRUE(shows(*achievements().claimButtons().front(), "ui/chengjiuUI/greenBtn.png"));
    snapshot("reached");
    tap(*achievements().claimButtons().front());
    settle();
    EXPECT_EQ(game().diamond, jade + 5);
    EXPECT_EQ(firstTitle(), "[满仓满囤]");
    EXPECT_EQ(firstProgress(), "10/100");
    tap(Vec2{12, 12});
    ASSERT_FALSE(isOpen(UINAME::Success));

    // The ten carrots, sold at the seed seller's, reach the markets' one achievement; once it is claimed the markets
    // are complete, and their summary claims its own reward, once.
    walkTo(errands::kTownGate);
    errands::sellAt(*this, errands::kSeedCounter, kCarrot, 10);
    openAchievements(*this);
    chooseCategory(*this, kMarkets);
    EXPECT_EQ(firstTitle(), "[开张大吉]");
    EXPECT_EQ(firstProgress(), "10/10");
    EXPECT_TRUE(shows(achievements().widget<ui::Image>("getBtn"), "ui/chengjiuUI/greyBtn.png"));
    tap(*achievements().claimButtons().front());
    settle();
    EXPECT_EQ(game().diamond, jade + 5 + 5);
    EXPECT_TRUE(achievementRows().empty());
    EXPECT_FLOAT_EQ(achievements().widget<ui::LoadingBar>("loadingBar").percent(), 100);
    EXPECT_TRUE(shows(achievements().widget<ui::Image>("getBtn"), "ui/chengjiuUI/greenBtn.png"));
    EXPECT_EQ(achievements().widget<ui::Text>("btnName").string(), "领取");
    snapshot("summary");
    tap("getBtn");
    settle();
    const int claimed = jade + 5 + 5 + 30;
    EXPECT_EQ(game().diamond, claimed);
    EXPECT_EQ(achievements().widget<ui::Text>("btnName").string(), "已领取");
    EXPECT_TRUE(shows(achievements().widget<ui::Image>("getBtn"), "ui/chengjiuUI/greyBtn.png"));
    tap("getBtn");
    settle();
    EXPECT_EQ(game().diamond, claimed) << "a summary is claimed once";

    for (int category = 1; category < 5; ++category) {
        if (category == 3) {
            // The last two lie below the column's end until it is pushed up.
            const Vec2 middle = screenCenter(achievements().widget<Node>("btnScroll"));
            drag(middle, middle + Vec2{0, 400});
        }
        tap(*achievements().widget<Node>("btnScroll").findDescendant(fmt::format("category{}", category)));
        EXPECT_EQ(static_cast<int>(achievements().currentType()), category);
        EXPECT_EQ(achievements().selected(), achievements().categoryButtons()[category]);
    }
    snapshot("trade");
    tap("getBtn");
    settle();
    EXPECT_EQ(game().diamond, claimed) << "a grey summary claims nothing";
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::Success));

    logInAgain();
    EXPECT_EQ(game().diamond, claimed);
    openAchievements(*this);
    EXPECT_EQ(firstTitle(), "[满仓满囤]") << "the claimed one stays claimed";
    chooseCategory(*this, kMarkets);
    EXPECT_TRUE(achievementRows().empty());
    EXPECT_EQ(achievements().widget<ui::Text>("btnName").string(), "已领取");
}

/// An item's picture in a text, or in the level-up screen, opens its introduction, which opens the album at it; a wood
/// cost cell lists where wood grows, and a row of the list walks the avatar there.
TEST_F(Journey, ItemHelp) {
    constexpr int kExploring = static_cast<int>(AchievementType::Exploring);
    constexpr int kMasonRow = 1;
    constexpr int kClothesButton = 5;
    constexpr int kClothesSet = 15;
    constexpr MapCell kMaple{55, 23};
    enterFarm();

    // The second level lets one more wardrobe be made: its cell on the level-up screen introduces it, and the
    // introduction opens the album at it.
    errands::reachTheSecondLevel(*this);
    ASSERT_TRUE(waitUntil(
        [] { return isOpen(UINAME::PlayerUpgrade) && view<PlayerUpgradeView>(UINAME::PlayerUpgrade).isVisible(); }));
    // The mission's toast and the chapter's title pass first.
    runFor(5);
    snapshot("levelUp");
    tap(levelUpCellOf(kWardrobe));
    ASSERT_TRUE(isOpen(UINAME::ItemIntroduce));
    waitForTouches();
    EXPECT_EQ(view<ItemIntroduceView>(UINAME::ItemIntroduce).itemId(), kWardrobe);
    EXPECT_EQ(dynamic_cast<ui::Text&>(*view<ItemIntroduceView>(UINAME::ItemIntroduce).findDescendant("name")).string(),
              "衣柜");
    snapshot("wardrobe");
    tap(view<ItemIntroduceView>(UINAME::ItemIntroduce).widget<Node>("btn"));
    ASSERT_TRUE(isOpen(UINAME::MainCollection));
    waitForTouches();
    EXPECT_EQ(album().checkTagType(), CollectionChildType::Clothes);
    EXPECT_EQ(itemPage().selectedCell()->entryId, kWardrobe);
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::MainCollection));
    ASSERT_TRUE(isOpen(UINAME::ItemIntroduce)) << "the introduction stays under the album";
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::ItemIntroduce));
    EXPECT_TRUE(isOpen(UINAME::PlayerUpgrade));
    tap(Vec2{100, 500});
    ASSERT_FALSE(isOpen(UINAME::PlayerUpgrade));

    walkTo(errands::kTownGate);
    errands::buyAt(*this, errands::kSmithCounter, kAlbumStone, 1);
    errands::buyAt(*this, errands::kSmithCounter, kCrabCage, 1);
    const int stones = inBackpack(kAlbumStone);

    // The mason's achievement writes stone with its picture.
    tap("townBtn");
    tap("Image_chengjiu");
    ASSERT_TRUE(isOpen(UINAME::Success));
    waitForTouches();
    chooseCategory(*this, kExploring);
    const std::vector<Node*> rows = achievementRows();
    ASSERT_GT(rows.size(), static_cast<std::size_t>(kMasonRow));
    ui::Image* stone = nullptr;
    for (const Ref<Node>& child : rows[kMasonRow]->children()) {
        if (auto* words = dynamic_cast<RichLabel*>(child.get())) {
            for (const Ref<Node>& piece : words->children()) {
                if (auto* picture = dynamic_cast<ui::Image*>(piece.get()); picture && shows(*picture, "item_12002")) {
                    stone = picture;
                }
            }
        }
    }
    ASSERT_NE(stone, nullptr) << "the stone's picture in the mason's description";
    tap(*stone);
    ASSERT_TRUE(isOpen(UINAME::ItemIntroduce));
    waitForTouches();
    auto& introduction = view<ItemIntroduceView>(UINAME::ItemIntroduce);
    EXPECT_EQ(dynamic_cast<ui::Text&>(*introduction.findDescendant("name")).string(), "石料");
    EXPECT_FALSE(dynamic_cast<ui::Text&>(*introduction.findDescendant("description")).string().empty());
    snapshot("introduction");

    // "查看图鉴" opens the album at the stone; closing it leaves the introduction.
    tap(introduction.widget<Node>("btn"));
    ASSERT_TRUE(isOpen(UINAME::MainCollection));
    waitForTouches();
    EXPECT_EQ(album().checkTagType(), CollectionChildType::Ore);
    EXPECT_EQ(label(4).string(), "矿石");
    EXPECT_EQ(itemPage().selectedCell()->entryId, kAlbumStone);
    snapshot("albumAtStone");

    // The cage's set is claimed and the clothes chosen in one stroke: the answer finds the clothes' page, which has
    // no such set and keeps its buttons, and the cage's button stays as it was built until the album opens again,
    // though a tap on it claims nothing more.
    showPage(*this, "建筑");
    const int jade = game().diamond;
    ASSERT_NE(itemPage().claimButtonOf(kCageSet), nullptr);
    const Vec2 cage = screenCenter(*itemPage().claimButtonOf(kCageSet));
    const Vec2 clothes = screenCenter(*album().buttons().at(kClothesButton)->touchArea);
    waitForTouches();
    touchDown(cage, 0);
    touchDown(clothes, 1);
    input::queueTouch(0, TouchPhase::Ended, cage);
    input::queueTouch(1, TouchPhase::Ended, clothes);
    step();
    settle();
    ASSERT_EQ(album().checkTagType(), CollectionChildType::Clothes);
    EXPECT_EQ(game().diamond, jade + 5);
    EXPECT_EQ(itemPage().claimButtonOf(kCageSet), nullptr);
    EXPECT_EQ(claimLabel(kClothesSet), "领取");
    EXPECT_EQ(claimCount(kClothesSet), "0/2");
    showPage(*this, "建筑");
    EXPECT_EQ(claimLabel(kCageSet), "领取");
    tap(*itemPage().claimButtonOf(kCageSet));
    settle();
    EXPECT_EQ(game().diamond, jade + 5) << "the set's reward is had";

    // The crab cage is made of wood, whose cell lists where wood grows.
    tapEntry(*this, kCrabCage);
    const std::vector<const Node*> costs = costAreas();
    ASSERT_EQ(costs.size(), 3u) << "copper, wood and hay";
    tap(*costs[1]);
    ASSERT_TRUE(isOpen(UINAME::CollectionItemNavigate));
    waitForTouches();
    auto& places = view<CollectionItemNavigateView>(UINAME::CollectionItemNavigate);
    std::vector<Node*> areas;
    for (const Ref<Node>& child : places.widget<ui::ScrollView>("scroll").inner().children()) {
        if (dynamic_cast<ui::Layout*>(child.get())) {
            areas.push_back(child.get());
        }
    }
    ASSERT_EQ(areas.size(), 2u) << "the farm's maple and the western pines";
    snapshot("woodPlaces");
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::CollectionItemNavigate));
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::MainCollection));
    EXPECT_TRUE(isOpen(UINAME::ItemIntroduce)) << "the introduction stays under the album";
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::ItemIntroduce));
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::Success));

    // Again from the town menu, and this time the first row walks the avatar home to the maple.
    openAlbum(*this);
    showPage(*this, "建筑");
    tapEntry(*this, kCrabCage);
    tap(*costAreas()[1]);
    ASSERT_TRUE(isOpen(UINAME::CollectionItemNavigate));
    waitForTouches();
    Node* first = nullptr;
    for (const Ref<Node>& child : view<CollectionItemNavigateView>(UINAME::CollectionItemNavigate)
                                      .widget<ui::ScrollView>("scroll")
                                      .inner()
                                      .children()) {
        if (!first && dynamic_cast<ui::Layout*>(child.get())) {
            first = child.get();
        }
    }
    ASSERT_NE(first, nullptr);
    tap(*first);
    EXPECT_FALSE(isOpen(UINAME::CollectionItemNavigate));
    tap(Vec2{12, 12});
    EXPECT_TRUE(
        waitUntil([&] { return game().getCurrentMapId() == kHomeFarmMapId && playerCell() == kMaple; }, 120 * 60))
        << game().getCurrentMapId() << " " << playerCell();

    logInAgain();
    EXPECT_EQ(inBackpack(kAlbumStone), stones);
    EXPECT_EQ(game().diamond, jade + 5);
    openAlbum(*this);
    showPage(*this, "建筑");
    EXPECT_EQ(claimLabel(kCageSet), "已领取");
}

/// The album's card pages and detail page, as the wider phones show them too.
class AlbumInAWindow : public Journey, public testing::WithParamInterface<Size> {};

/// What the detail page draws of its card over the page: the standing picture's drawn part, the big name and the
/// clipped area of the skeleton and the faded picture. None of them may cover the page's words, values, slot or strip,
/// nor reach past the page.
void expectFiguresClearOfTheWords(CollectionCardDetailView& page) {
    Node& stand = page.widget<Node>("standImg");
    const auto* picture = stand.childByTag<Sprite>(1);
    ASSERT_TRUE(picture != nullptr && picture->frame() != nullptr);
    const Node* bigName = stand.childByTag(2);
    ASSERT_NE(bigName, nullptr);
    Node& clip = page.widget<Node>("clip");
    const std::string name = text(page, "name");
    const std::vector<std::pair<const char*, Rect>> figures{
        {"standing picture", picture->transformToWorld().apply(picture->frame()->trimmedBox())},
        {"big name", bigName->worldBox()},
        {"skeleton and faded picture", clip.worldBox()}};
    Node& panel = page.widget<Node>("panel");
    const Rect onPage = panel.worldBox();
    for (const auto& [what, box] : figures) {
        EXPECT_TRUE(box.x >= onPage.x && box.y >= onPage.y && box.maxX() <= onPage.maxX() &&
                    box.maxY() <= onPage.maxY())
            << name << "'s " << what << " reaches past the page";
        for (const Ref<Node>& child : panel.children()) {
            if (child.get() == &stand || child.get() == &clip || !child->isVisible()) {
                continue;
            }
            const Rect covered = box.intersection(child->worldBox());
            EXPECT_FALSE(covered.width > 0 && covered.height > 0)
                << name << "'s " << what << " covers "
                << (dynamic_cast<const ui::Text*>(child.get()) ? dynamic_cast<const ui::Text&>(*child).string()
                                                               : child->name());
        }
    }
}

TEST_P(AlbumInAWindow, ShowsTheCardsAndTheirDetails) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    openAlbum(*this);
    snapshot("cards");
    tap(*album().buttons()[kCardsButton]->touchArea);
    tap(*album().childTabs().front());
    snapshot("residents");
    tap(*album().buttons()[kCardsButton]->touchArea);
    tap(*album().childTabs().front());
    tap(cardPage().widget<Node>("detail"));
    ASSERT_TRUE(isOpen(UINAME::CollectionCardDetail));
    waitForTouches();
    snapshot("detail");
    // Every card of the order, owned or not, with its own name's length, from the first.
    for (bool first = false; !first;) {
        const std::string shown = text(detail(), "name");
        tap(detail().widget<Node>("upBtn"));
        first = text(detail(), "name") == shown;
    }
    for (bool last = false; !last;) {
        expectFiguresClearOfTheWords(detail());
        const std::string shown = text(detail(), "name");
        tap(detail().widget<Node>("downBtn"));
        last = text(detail(), "name") == shown;
    }
}

TEST_P(AlbumInAWindow, ShowsTheItemPagesAndWhereWoodGrows) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    openAlbum(*this);
    for (const char* name : {"食物", "建筑", "畜牧", "宠物", "植物", "鱼蟹", "矿石", "产物", "衣物"}) {
        showPage(*this, name);
        snapshot(fmt::format("page{}", static_cast<int>(album().checkTagType())));
    }
    showPage(*this, "建筑");
    tapEntry(*this, kCrabCage);
    tap(*costAreas().at(1));
    ASSERT_TRUE(isOpen(UINAME::CollectionItemNavigate));
    waitForTouches();
    snapshot("woodPlaces");
}

TEST_P(AlbumInAWindow, ShowsAnItemsIntroduction) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    openAchievements(*this);
    chooseCategory(*this, static_cast<int>(AchievementType::Exploring));
    snapshot("exploring");
    for (const Ref<Node>& child : achievementRows().at(1)->children()) {
        if (auto* words = dynamic_cast<RichLabel*>(child.get())) {
            for (const Ref<Node>& piece : words->children()) {
                if (auto* picture = dynamic_cast<ui::Image*>(piece.get())) {
                    tap(*picture);
                }
            }
        }
    }
    ASSERT_TRUE(isOpen(UINAME::ItemIntroduce));
    waitForTouches();
    snapshot("introduction");
}

TEST_P(AlbumInAWindow, ShowsTheAchievements) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    tap("townBtn");
    tap("Image_chengjiu");
    ASSERT_TRUE(isOpen(UINAME::Success));
    waitForTouches();
    snapshot("achievements");
}

INSTANTIATE_TEST_SUITE_P(Aspects, AlbumInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
