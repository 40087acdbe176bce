/*
 * Draws ten cards and takes them through the card hub: stepping with the arrows, feeding books,
 * raising a class, setting a work switch and clearing the mark of a new card. The books and the
 * draw come before the hub is opened, because the later steps need both the books and a card with
 * enough fragments. Copies of a card's progress, taken before and after a step, show what changed
 * and what a new login keeps. A second test only pictures the hub and its two screens in two frame
 * sizes.
 */
#include <numeric>

#include "engine/scene/Stage.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/ItemProvider.h"
#include "tests/journeys/Lists.h"
#include "views/cards/CardAvatarNode.h"
#include "views/cards/CardUpClass.h"
#include "views/cards/NewCardUpgradeView.h"
#include "views/cards/NewCardView.h"

namespace kyv {
namespace {

// The feeding step holds the first entry of the upgrade screen's books and counts this item, so
// the two must be the same book.
constexpr int kFirstBook = 32001;

void drawTen(Journey& journey) {
    journey.tap("btn_kachi");
    // The draw starts only once the counter has reached exactly this text.
    ASSERT_TRUE(journey.waitUntil([&journey] { return journey.textOf("txt_count") == "50/50"; }));
    journey.waitForTouches();
    journey.tap("Image_get10");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::CommomPop); }));
    // Two touches are needed to get from the result back out of the draw screen, and the check
    // below sees that it has closed.
    journey.tap(Vec2{40, 40});
    journey.tap(Vec2{40, 40});
    ASSERT_FALSE(Journey::isOpen(UINAME::ExtractCard));
}

// The reference belongs to the view that is open now, so the hub is opened and fetched anew after
// a login. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
NewCardView& openHub(Journey& journey) {
    journey.tap("btn_vudize");
    EXPECT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::NewCard); }));
    journey.waitForTouches();
    return Journey::view<NewCardView>(UINAME::NewCard);
}

// Gives the number of cards when the id is not listed, so callers pass an id that the hub shows.
// Both calls of cardIds must refer to the same container for the subtraction to hold.
int indexOf(const NewCardView& hub, int cardId) {
    return static_cast<int>(std::ranges::find(hub.cardIds(), cardId) - hub.cardIds().begin());
}

/// Touches the card's cell in the list.
void touchCard(Journey& journey, const NewCardView& hub, int cardId) {
    CardAvatarNode* cell = hub.avatarNode(indexOf(hub, cardId));
    ASSERT_TRUE(cell);
    journey.tap(*cell);
    ASSERT_EQ(hub.currentCard()->id, cardId);
}

/// A card whose fragments raise its class, other than the two main characters.
const CharacterCard* readyForClassUp() {
    for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
        const CharacterTemplate* original = CharacterSystem::instance->getTemplate(card->id);
        // Only the first entry of the fragment needs is compared, which is the step to class 2
        // that the test waits for. Holding exactly the needed number is enough: 10 fragments pass
        // a need of 10. Cards without a template or without needs are passed over, and null comes
        // back if none is left.
        if (card->id > 2 && original && !original->classUpFragments.empty() &&
            card->fragments >= original->classUpFragments.front()) {
            return card;
        }
    }
    return nullptr;
}

// Holds plain copies, so a later change to the live card does not alter what was noted. Two notes
// are equal only if all five fields are.
struct Kept {
    int level = 0;
    int exp = 0;
    int stage = 0;
    int fragments = 0;
    std::array<int, 4> switches{};
    bool operator==(const Kept&) const = default;
};

/// The experience gathered since level 1.
int totalExp(const Kept& kept) {
    // Adds the costs of the levels already passed to the experience within the current one, so
    // sums can be compared across a level-up. At level 3 with 5 experience it is the first two
    // costs plus 5; at level 1 the range is empty and only the experience counts.
    return std::accumulate(characterlevelSplit.begin(), characterlevelSplit.begin() + (kept.level - 1), kept.exp);
}

Kept keptOf(int cardId) {
    const CharacterCard& card = *CharacterSystem::instance->getById(cardId);
    return {card.level, card.exp, card.skillLevel, card.fragments, card.workSwitches};
}

TEST_F(Journey, CardGrowth) {
    enterFarm();
    grant(kFirstBook, 3);
    drawTen(*this);
    NewCardView& hub = openHub(*this);
    const int count = static_cast<int>(hub.cardIds().size());
    ASSERT_GE(count, 3) << "the draw brought new cards";
    snapshot("hub");

    // The hub opens on index 0, and the arrows wrap around: with 5 cards, left leads to index 4
    // and right back to 0.
    tap("arrowLeft");
    EXPECT_EQ(hub.selectedIndex(), count - 1);
    tap("arrowRight");
    EXPECT_EQ(hub.selectedIndex(), 0);

    touchCard(*this, hub, 1);
    // Drops the toasts gathered so far, as the next check accepts one toast and no other.
    takeToasts();
    tap("houseTouch");
    EXPECT_THAT(takeToasts(), testing::ElementsAre("无法更换自己的小屋。"));

    const int books = inBackpack(kFirstBook);
    const Kept unfed = keptOf(1);
    tap("levelArea");
    ASSERT_TRUE(isOpen(UINAME::NewCardUpgrade));
    waitForTouches();
    snapshot("upgrade");
    auto& upgrade = view<NewCardUpgradeView>(UINAME::NewCardUpgrade);
    // One long touch has to feed all three books; the test does not tap once for each.
    hold(screenCenter(upgrade.books().front()->widget("frame")), 2.5f);
    EXPECT_EQ(inBackpack(kFirstBook), books - 3);
    EXPECT_EQ(totalExp(keptOf(1)), totalExp(unfed) + 3 * ItemProvider::instance->getTemplate(kFirstBook)->value(0));
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::NewCardUpgrade));

    const CharacterCard* ready = readyForClassUp();
    ASSERT_TRUE(ready) << "the draw brought a second copy";
    // The id is kept and the card looked up anew for each later check.
    const int raised = ready->id;
    touchCard(*this, hub, raised);
    tap("upClassBtn");
    ASSERT_TRUE(isOpen(UINAME::CardUpClass));
    waitForTouches();
    EXPECT_TRUE(view<CardUpClass>(UINAME::CardUpClass).canUpgrade());
    snapshot("upclass");
    tap(view<CardUpClass>(UINAME::CardUpClass).widget("upClassBtn"));
    // The new class does not have to be there right after the tap, so the test waits for it before
    // closing the screen.
    ASSERT_TRUE(waitUntil([raised] { return CharacterSystem::instance->getById(raised)->skillLevel == 2; }));
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::CardUpClass));
    EXPECT_EQ(textOf("stageT"), "二阶");

    tap("modeBtn");
    tap("buildSwitch");
    EXPECT_EQ(CharacterSystem::instance->getById(raised)->workSwitches[0], 1);
    tap("modeBtn");

    // A new card keeps its mark while it is shown, and loses it once the player moves on by touch.
    const auto fresh = std::ranges::find_if(
        hub.cardIds(), [&hub, raised](int id) { return id != raised && hub.avatarNode(indexOf(hub, id))->isNew; });
    ASSERT_NE(fresh, hub.cardIds().end());
    const int seen = *fresh;
    touchCard(*this, hub, seen);
    EXPECT_TRUE(hub.avatarNode(indexOf(hub, seen))->isNew);
    touchCard(*this, hub, 1);
    EXPECT_FALSE(hub.avatarNode(indexOf(hub, seen))->isNew);
    snapshot("switched");

    // Noted after the feeding, the class-up and the switch, so the comparison after the login
    // covers all of them.
    const Kept fedBefore = keptOf(1);
    const Kept raisedBefore = keptOf(raised);
    tap(Vec2{40, 40});
    logInAgain();
    EXPECT_EQ(keptOf(1), fedBefore);
    EXPECT_EQ(keptOf(raised), raisedBefore);
    NewCardView& again = openHub(*this);
    EXPECT_FALSE(again.avatarNode(indexOf(again, seen))->isNew);
}

/// The hub, the level-up and the class-up, as the wider phones show them too.
class CardGrowthInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(CardGrowthInAWindow, ShowsTheHubItsLevelUpAndItsClassUp) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    NewCardView& hub = openHub(*this);
    // This test draws nothing, so it uses card 2 and opens the class-up without pressing its
    // button.
    touchCard(*this, hub, 2);
    snapshot("hub");
    tap("levelArea");
    ASSERT_TRUE(isOpen(UINAME::NewCardUpgrade));
    waitForTouches();
    snapshot("upgrade");
    tap(Vec2{40, 40});
    tap("upClassBtn");
    ASSERT_TRUE(isOpen(UINAME::CardUpClass));
    waitForTouches();
    snapshot("upclass");
}

INSTANTIATE_TEST_SUITE_P(Aspects, CardGrowthInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
