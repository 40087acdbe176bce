/*
 * Plays the accessory screens by touch and checks the results in the client's models, on screen
 * and in snapshots. The journey claims a squad mission, then wears, feeds, raises and takes off
 * one accessory, puts it on a second card through the squad picker, and logs in again to see that
 * the records held. The window tests show the same screens at two frame sizes, one of them with a
 * state dealt straight into the server's roster. The helpers expect the right screen to be open
 * already. A failed ASSERT inside one returns from that helper alone, so the calling test carries
 * on.
 */
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "server/core/Request.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Records.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/missions/MissionSystem.h"
#include "tests/journeys/Lists.h"
#include "views/cards/AccessoryItem.h"
#include "views/cards/AccessoryView.h"
#include "views/cards/NewSquadView.h"
#include "views/cards/SlectAccessoryView.h"

namespace kyv {
namespace {

constexpr int kBeads = 45001;
constexpr int kBell = 45002;
constexpr int kSpiritStone = 44001;
/// The settle mission that forms a squad, and gives the first accessory for the next one, which puts it on.
constexpr int kFormASquad = 4203;
constexpr int kWearOne = 4204;

/// Later in the game: the chores and the settle missions before the squad are done, and the squad is formed, so that
/// only its claim is left.
void dealSquadFormed(Journey& journey) {
    // Called before enterFarm, so the client first meets this log when it logs in. Each earlier
    // mission leaves ongoing as it joins finished, so none stands in both.
    journey.server().act(Journey::kAccount, [](server::Request& request) {
        auto& log = request.edit<server::MissionLog>();
        for (const int id : {1001, 1002, 1003, 1004, 4101, 4102, 4201, 4202}) {
            log.ongoing.erase(id);
            log.finished.insert(id);
        }
        // The objective counts as met while the mission stays ongoing, which leaves the reward to
        // be claimed by touch.
        log.ongoing[kFormASquad].progress[0] = 1;
    });
}

/// Claims the squad mission's reward in the HUD's journal.
void claimTheSquadMission(Journey& journey) {
    ASSERT_TRUE(journey.waitUntil([&] { return journey.isShowing("taskIcon"); }));
    journey.tap("taskIcon");
    ASSERT_TRUE(Journey::isOpen(UINAME::NewTask));
    journey.waitForTouches();
    journey.tap("anju");
    ASSERT_TRUE(journey.isShowing("getReward"));
    journey.tap("getReward");
    journey.settle();
    ASSERT_TRUE(MissionSystem::instance->isMissionFinish(kFormASquad));
}

// Three accessories and one stack of ten stones: browsing then lists 3 entries, as the stones
// appear among the materials and not in that list.
void grantAccessories(Journey& journey) {
    journey.grant(kBeads);
    journey.grant(kBeads);
    journey.grant(kBell);
    journey.grant(kSpiritStone, 10);
}

/// The accessory view as the card hub opens it, once its list has come.
AccessoryView& openAccessories(Journey& journey, CharacterCard& card) {
    // The view needs its card before the list is asked for, and the entries can be relied on only
    // after settle.
    UIViewMgr& views = *UIViewMgr::getInstance();
    views.showView(UINAME::Accessory);
    auto& screen = Journey::view<AccessoryView>(UINAME::Accessory);
    screen.getData(&card, false);
    Backpack::instance->addItemAccessoriesList();
    journey.settle();
    journey.waitForTouches();
    return screen;
}

/// "id:item level/class wearer" of each accessory record.
std::string records() {
    // One text for all records lets a single comparison cover them before and after a login.
    // Accessory 1, beads at level 9 and class 2 on card 7, reads "1:45001 9/2 7".
    std::vector<std::string> texts;
    for (const auto& [id, accessory] : AccessoriesManager::instance->owned) {
        texts.push_back(fmt::format("{}:{} {}/{} {}", id, accessory.itemId, accessory.level, accessory.skillLevel,
                                    accessory.ownerCardId));
    }
    return fmt::to_string(fmt::join(texts, ", "));
}

/// The accessory view from the hub's accessory frame, once the accessories are registered and listed.
AccessoryView& fromHub(Journey& journey) {
    journey.tap("accessoryFrame");
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must
    // return a reference.
    EXPECT_TRUE(Journey::isOpen(UINAME::Accessory));
    journey.settle();
    journey.waitForTouches();
    return Journey::view<AccessoryView>(UINAME::Accessory);
}

/// Puts on or takes off the chosen accessory, which is the first.
void wearOrTakeOff(Journey& journey, const AccessoryView& screen) {
    // The same button serves both ways, so what the confirmed popup does depends on whether the
    // accessory is worn at the time.
    journey.tap(screen.cells().front()->widget("status"));
    ASSERT_TRUE(Journey::isOpen(UINAME::CommonPopSmall));
    journey.tap("enter");
    journey.settle();
}

void backToHub(Journey& journey) {
    journey.tap(Vec2{30, 30});
    ASSERT_FALSE(Journey::isOpen(UINAME::Accessory));
    ASSERT_TRUE(Journey::isOpen(UINAME::NewCard));
}

void tapMaterial(Journey& journey, const AccessoryView& screen, int itemId) {
    // Takes the first cell whose stack has the item id, passing over cells without a stack.
    // Finding none marks the test failed but does not stop it.
    for (const Ref<AccessoryItem>& cell : screen.cells()) {
        if (const Item* stack = cell->stack(); stack && stack->itemId == itemId) {
            return journey.tap(cell->widget("frame"));
        }
    }
    ADD_FAILURE() << "no material " << itemId;
}

/// Puts the picker's first accessory on the card in the squad slot, through the squad card picker.
void wearFromSquads(Journey& journey, int slot) {
    journey.tap("townBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::PlayerInfo));
    journey.tap("Image_duiwu");
    ASSERT_TRUE(Journey::isOpen(UINAME::NewSquad));
    journey.waitForTouches();
    // The slots have no names to tap by, so they are gathered as the frame's Layout children, in
    // child order. The index counts from 0: slot 1 is the squad's second card, and at() throws
    // when there is no such slot.
    std::vector<const ui::Layout*> slots;
    for (const Ref<Node>& child : Journey::view<NewSquadView>(UINAME::NewSquad).widget<Node>("frame").children()) {
        if (const auto* area = dynamic_cast<const ui::Layout*>(child.get())) {
            slots.push_back(area);
        }
    }
    journey.tap(*slots.at(slot));
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectSquad));
    journey.waitForTouches();
    journey.tap("accessoryFrame");
    ASSERT_TRUE(Journey::isOpen(UINAME::SlectAccessory));
    journey.waitForTouches();
    journey.snapshot("picker");
    journey.tap(Journey::view<SlectAccessoryView>(UINAME::SlectAccessory).cells().front()->widget("frame"));
    ASSERT_FALSE(Journey::isOpen(UINAME::SlectAccessory));
}

TEST_F(Journey, Accessories) {
    dealSquadFormed(*this);
    enterFarm();
    claimTheSquadMission(*this);
    EXPECT_EQ(inBackpack(kBeads), 1) << "the first accessory is the squad's reward";
    // Granted after the claim, so that the count of 1 above is the reward's alone. With that one
    // these make 3 beads and a bell, the 4 entries expected below.
    grant(kBeads, 2);
    grant(kBell);
    grant(kSpiritStone, 10);
    tap("btn_vudize");
    ASSERT_TRUE(isOpen(UINAME::NewCard));
    waitForTouches();
    // The id is kept rather than the card, so that the card can be looked up anew after the login
    // at the end.
    const int wearer = CharacterSystem::instance->getCurrentCard()->id;

    AccessoryView& screen = fromHub(*this);
    ASSERT_EQ(screen.entries().size(), 4);
    wearOrTakeOff(*this, screen);
    EXPECT_EQ(screen.entries().front().wearerId, wearer);
    backToHub(*this);
    EXPECT_EQ(textOf("buildAdd"), "+4");
    ASSERT_TRUE(MissionSystem::instance->getOngoingMissionById(kWearOne));
    EXPECT_TRUE(MissionSystem::instance->getOngoingMissionById(kWearOne)->allObjectivesDone());
    snapshot("worn");

    AccessoryView& feeding = fromHub(*this);
    tap("upgrade");
    tapMaterial(*this, feeding, kSpiritStone);
    tapMaterial(*this, feeding, kBell);
    snapshot("preview");
    tap("btnImg");
    settle();
    EXPECT_THAT(takeToasts(), testing::Contains("升到了9级")) << "100 and 500 from level 1";
    backToHub(*this);

    AccessoryView& raising = fromHub(*this);
    // Despite its name, this widget opens the class-up mode; taking an accessory off goes through
    // "status" in wearOrTakeOff.
    tap("unequip");
    snapshot("classUp");
    tap("btnImg");
    settle();
    EXPECT_THAT(takeToasts(), testing::Contains("升到了2阶"));
    // Raising the class keeps the level at 9, now shown against a limit of 40.
    EXPECT_EQ(raising.widget<ui::Text>("levelT").string(), "9级/40级");
    backToHub(*this);
    // 240 over 60 levels is 4 a level, which fits both the +4 seen at level 1 and 9 * 4 = 36 here.
    EXPECT_EQ(textOf("buildAdd"), "+36") << "240 at level 60";

    // The accessory is worn by now, so this call takes it off.
    wearOrTakeOff(*this, fromHub(*this));
    EXPECT_FALSE(CharacterSystem::instance->getById(wearer)->accessory);
    backToHub(*this);
    EXPECT_FALSE(isShowing("buildAdd"));
    // Closes the hub too, because wearFromSquads starts from the HUD's "townBtn".
    tap(Vec2{30, 30});
    ASSERT_FALSE(isOpen(UINAME::NewCard));

    wearFromSquads(*this, 1);
    const CharacterCard* second = CharacterSystem::instance->getAllSquads().front()->cards[1];
    ASSERT_TRUE(second && second->accessory);
    const std::string kept = records();
    const int secondId = second->id;
    // Record 1 at 9/2 shows that the picker's first accessory is the one raised above, now with
    // another wearer. The comma demands that at least one more record follows.
    EXPECT_TRUE(kept.starts_with(fmt::format("1:{} 9/2 {},", kBeads, secondId))) << kept;
    const int build = second->build;

    // Equal records after a new login show that the level, the class and the change of wearer were
    // all kept by the server. The build is compared as well, since the card must count its
    // accessory again.
    logInAgain();
    EXPECT_EQ(records(), kept);
    ASSERT_TRUE(CharacterSystem::instance->getById(secondId)->accessory);
    EXPECT_EQ(CharacterSystem::instance->getById(secondId)->build, build);
    EXPECT_FALSE(CharacterSystem::instance->getById(wearer)->accessory);
}

/// The accessory screens as the wider phones show them too. They are opened by id here; the journey reaches them by
/// touch.
class AccessoriesInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(AccessoriesInAWindow, ShowsTheGridBothModesAndThePicker) {
    // Set before the farm is entered, so that the screens opened later are laid out for this size.
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    grantAccessories(*this);
    CharacterCard& card = *CharacterSystem::instance->getCurrentCard();
    AccessoryView& browse = openAccessories(*this, card);
    ASSERT_EQ(browse.entries().size(), 3);
    snapshot("browse");

    tap("upgrade");
    // The chosen accessory is not offered as its own material: 2 of the 3 remain, and the ten
    // stones share one cell.
    ASSERT_EQ(browse.cells().size(), 3) << "the other accessories and the stones";
    tap(browse.cells().back()->widget("frame"));
    tap(browse.cells().front()->widget("frame"));
    snapshot("levelUp");
    // Leaves without tapping "btnImg", so nothing is fed and the class-up below starts from the
    // same accessories.
    tap(Vec2{30, 30});
    EXPECT_FALSE(isOpen(UINAME::Accessory));

    AccessoryView& classUp = openAccessories(*this, card);
    tap("unequip");
    ASSERT_TRUE(classUp.isModeChosen());
    snapshot("classUp");
    tap(Vec2{30, 30});

    UIViewMgr::getInstance()->showView(UINAME::SlectAccessory);
    view<SlectAccessoryView>(UINAME::SlectAccessory).getData(card.id);
    waitForTouches();
    snapshot("picker");
}

// The accessory that a card wears at its last class and top level: the grid with its wearer, the level-up that can take
// no more, the class-up that has none left, and the picker.
TEST_P(AccessoriesInAWindow, ShowOneAtItsTopLevelAndClass) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    grantAccessories(*this);
    CharacterCard& card = *CharacterSystem::instance->getCurrentCard();
    AccessoryView& browse = openAccessories(*this, card);
    wearOrTakeOff(*this, browse);
    // The client's portalId is the key by which the server's roster finds the same accessory.
    const int top = card.accessory->portalId;
    server().act(kAccount, [top](server::Request& request) {
        server::Accessory& accessory = request.edit<server::Roster>().accessory(top);
        // Rank 3 with the experience that fills level 59 is what the view shows below as 59级/59级
        // and 5428/5428.
        accessory.rank = 3;
        accessory.experience = server::Accessory::experienceToFill(59);
    });
    // The edit was made on the server behind the client's back, so the list has to be asked for
    // again before the labels are read.
    Backpack::instance->addItemAccessoriesList();
    settle();
    EXPECT_EQ(browse.widget<ui::Text>("levelT").string(), "59级/59级");
    EXPECT_EQ(browse.widget<ui::Text>("expT").string(), "5428/5428");
    snapshot("topBrowse");

    tap("upgrade");
    // The stone is turned down with a toast. The experience stays at 5428, the button is grey, and
    // the preview shows the same level as before.
    tapMaterial(*this, browse, kSpiritStone);
    EXPECT_THAT(takeToasts(), testing::Contains("超出等级上限。"));
    EXPECT_EQ(browse.widget<ui::Text>("expT").string(), "5428/5428");
    EXPECT_EQ(browse.widget<ui::Image>("btnImg").frame(), frames::get("ui/newCardView/greyBtn.png"));
    EXPECT_EQ(browse.childByTag<ui::RichText>(AccessoryView::kPreviewTag)->string(), "59级/59级");
    snapshot("topLevelUp");
    tap("btnImg");
    EXPECT_FALSE(browse.isFeeding()) << "it takes no more";
    tap(Vec2{30, 30});
    runFor(3);

    AccessoryView& classUp = openAccessories(*this, card);
    tap("unequip");
    EXPECT_EQ(classUp.widget<ui::Text>("context").string(), "1.已到达最高等级上限59级");
    snapshot("topClassUp");
    tap(Vec2{30, 30});

    CharacterCard& other = *CharacterSystem::instance->getAllSquads().front()->cards[1];
    // Taken off through the model, and settled, before the picker opens for the other card, so
    // that the top accessory is free by then.
    ASSERT_TRUE(card.unequipAccessory());
    settle();
    UIViewMgr::getInstance()->showView(UINAME::SlectAccessory);
    view<SlectAccessoryView>(UINAME::SlectAccessory).getData(other.id);
    waitForTouches();
    snapshot("topPicker");
}

INSTANTIATE_TEST_SUITE_P(Aspects, AccessoriesInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes read 1920x1080 and 2400x1080.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
