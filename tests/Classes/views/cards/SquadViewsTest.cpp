/*
 * Drives the squad screen, the card picker and the disbanding dialog through taps, then compares
 * what the views show, what the squad list in cards() holds and which messages sent() hands over.
 * Tests arrange squads and tasks by writing into the model directly, which redraws nothing, so a
 * screen that is already open needs initData before its texts are checked. The picker is reached
 * by two routes, for a whole squad or for a single slot. Confirming there changes the squad, saves
 * it and may move the avatar to another card.
 */
#include <gmock/gmock.h>

#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/DelSquadView.h"
#include "views/cards/NewSquadView.h"
#include "views/cards/SelectSquadView.h"
#include "views/cards/SquadCardAvatarNode.h"
#include "views/cards/SquadCardNode.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kCottage = 22001;

/// Cards 1 to 5 in a cottage of the home farm: card 1 alone in the active squad and the avatar.
class SquadScreens : public Holdings {
protected:
    // The house is built in the initialiser because the body already moves the cards into it.
    SquadScreens() : house_(&build(kCottage, 1)) {
        playAs(1).setHouse(house_);
        for (int id = 2; id <= 5; ++id) {
            addCard(id).setHouse(house_);
        }
        // Equal stamina for all cards, neither empty nor full, so that no card stands out unless a
        // test changes it.
        for (CharacterCard* card : cards().getCards()) {
            card->effectiveSpMax = 100;
            card->sp = 50;
        }
        // Throws away whatever the set-up sent, so that a test's first sent() holds its own
        // messages only.
        sent();
    }

    static CharacterCard& card(int id) { return *cards().getById(id); }
    // at() throws for an index past the list, so a wrong index ends the test instead of reading
    // beyond it.
    static Squad& squad(int index) { return *cards().getAllSquads().at(index); }
    /// "1,-1,-1".
    static std::string slotsOf(const Squad& squad) {
        // An empty slot is a null pointer and is written as -1. The save message spells its slots
        // the same way, so expectations on the model and on the message can be read side by side.
        std::vector<int> ids;
        for (const CharacterCard* member : squad.cards) {
            ids.push_back(member ? member->id : -1);
        }
        return fmt::to_string(fmt::join(ids, ","));
    }
    // Only lengthens the list: squads beyond those given keep their old members, and a shorter
    // argument removes none. An id of -1 empties the slot. The active index is set last, when the
    // squad it points to exists.
    static void setSquads(const std::vector<std::array<int, 3>>& members, int active) {
        while (cards().getAllSquads().size() < members.size()) {
            cards().addSquad();
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            for (int slot = 0; slot < Squad::kSize; ++slot) {
                squad(static_cast<int>(i)).cards[slot] = cards().getById(members[i][slot]);
            }
        }
        cards().setActiveSquad(active);
    }
    // The kind decides the wording: Producing shows as the badge 劳 and the caption 工作中, Sleeping
    // as 休 and 休息中. An open screen shows the change after its next initData.
    static void makeBusy(int id, CardTaskKind kind = CardTaskKind::Producing) {
        card(id).taskId = 9;
        card(id).taskKind = kind;
    }

    // Without an index, initData shows the active squad, so a test that wants another one calls
    // initData(index) afterwards.
    NewSquadView& openSquads() {
        auto& view = *views().showView<NewSquadView>(UINAME::NewSquad);
        view.initData();
        return view;
    }
    SelectSquadView& picker() { return view<SelectSquadView>(UINAME::SelectSquad); }
    // Goes through the quick formation button, so the picker edits all three slots at once.
    // tapSlot opens the same view for a single slot.
    SelectSquadView& pickWhole(int squadIndex) {
        openSquads().initData(squadIndex);
        tap("fastBtn");
        return picker();
    }
    /// The touch cells of the picker's grid, in its order.
    std::vector<ui::Layout*> cells() {
        // Children of another type are skipped. tapCard relies on the remaining order being that
        // of shownCards().
        std::vector<ui::Layout*> found;
        for (const Ref<Node>& child : picker().widget<ui::ScrollView>("scroll").inner().children()) {
            if (auto* cell = dynamic_cast<ui::Layout*>(child.get())) {
                found.push_back(cell);
            }
        }
        return found;
    }
    /// Taps the picker's cell of that card.
    void tapCard(int id) {
        // The card's index in shownCards() is also the index of its cell. A failed ASSERT leaves
        // only this helper, so the calling test runs on after it.
        const std::vector<int>& shown = picker().shownCards();
        const auto cell = std::ranges::find(shown, id);
        ASSERT_NE(cell, shown.end()) << "card " << id << " is not listed";
        tap(*cells().at(cell - shown.begin()));
    }
    /// Taps the squad screen's slot.
    void tapSlot(int slot) {
        // The frame has other children too. Counting its Layout children alone makes the n-th of
        // them slot n.
        std::vector<const Node*> panels;
        for (const Ref<Node>& child : view<NewSquadView>(UINAME::NewSquad).widget<Node>("frame").children()) {
            if (dynamic_cast<const ui::Layout*>(child.get())) {
                panels.push_back(child.get());
            }
        }
        tap(*panels.at(slot));
    }
    /// The slot panels' badge captions, "-" where it is hidden.
    std::string badges() {
        // A badge counts only if the card is visible as well, so an empty slot gives "-" whatever
        // its badge says. For example, "劳控-" is a working card, then the current card, then a slot
        // without a badge.
        std::string text;
        for (const Ref<Node>& child : view<NewSquadView>(UINAME::NewSquad).widget<Node>("frame").children()) {
            if (auto* panel = dynamic_cast<SquadCardNode*>(child.get())) {
                const bool shown =
                    panel->widget<Node>("current").isVisible() && panel->widget<Node>("Card").isVisible();
                text += shown ? panel->widget<ui::Text>("workName").string() : "-";
            }
        }
        return text;
    }

    // The picker lists only cards that have a house. Tests take a card off the list with
    // setHouse(nullptr) and put it back with this pointer.
    Building* house_;
};

TEST_F(SquadScreens, BrowsingWrapsAndTheNumeralsCentreOnTheRow) {
    struct Case {
        int squads;
        std::vector<float> xs;
    };
    // The cases must go upwards, since setSquads cannot remove a squad. The numerals stand 40
    // apart around x = 40, so the first is at 40 - 20 × (n - 1): 40 for one squad, 20 for two, 0
    // for three.
    for (const Case& each : {Case{1, {40}}, Case{2, {20, 60}}, Case{3, {0, 40, 80}}}) {
        setSquads(std::vector<std::array<int, 3>>(each.squads, {1, -1, -1}), 0);
        NewSquadView& squads = openSquads();
        std::vector<float> xs;
        for (const Ref<Node>& child : squads.widget<Node>("squadIndex").children()) {
            if (dynamic_cast<ui::Text*>(child.get())) {
                xs.push_back(child->position().x);
            }
        }
        EXPECT_EQ(xs, each.xs) << each.squads;
        // Going left from squad 0 wraps to the last one and going right from there returns to 0.
        // With a single squad both taps stay at 0.
        tap("leftBtn");
        EXPECT_EQ(squads.shownIndex(), each.squads - 1) << each.squads;
        tap("rightBtn");
        EXPECT_EQ(squads.shownIndex(), 0) << each.squads;
        EXPECT_EQ(textOf("squadName"), "第一支队伍");
        views().hideView(UINAME::NewSquad);
    }
    EXPECT_THAT(sent(), IsEmpty());
}

/// Where a node's own box lies on the screen.
Rect onScreen(const Node& node) { return node.transformToWorld().apply(Rect{{}, node.size()}); }

/// The drawn part of a slot's figure on the screen: the trimmed picture, or a skeleton's bounds.
Rect figureOnScreen(SquadCardNode& panel) {
    Node& holder = panel.widget<Node>("cardspine");
    for (const Ref<Node>& child : holder.children()) {
        // A sprite without a frame has no drawn part, so the search goes on past it.
        if (const auto* sprite = dynamic_cast<const Sprite*>(child.get()); sprite && sprite->frame()) {
            return sprite->transformToWorld().apply(sprite->frame()->trimmedBox());
        }
    }
    // A skeleton hangs one level deeper, as the child tagged 1 of a node that is itself tagged 1
    // in the holder.
    const Node* clip = holder.childByTag(1);
    const Node* skeleton = clip ? clip->childByTag(1) : nullptr;
    // A bounding box is given in the parent's coordinates, hence the parent's transform here,
    // while the trimmed box above is in the sprite's own. A slot without a figure gives an empty
    // Rect.
    return skeleton ? skeleton->parent()->transformToWorld().apply(skeleton->boundingBox()) : Rect{};
}

TEST_F(SquadScreens, EveryFigureStandsBelowItsPortraitAndStamina) {
    // Every card of the sample stands as a skeleton.
    setSquads({{3, 4, 5}, {1, 2, -1}}, 0);
    // The two squads together hold all five cards, so each figure is measured once.
    for (int shown = 0; shown < 2; ++shown) {
        openSquads().initData(shown);
        for (const Ref<Node>& child : view<NewSquadView>(UINAME::NewSquad).widget<Node>("frame").children()) {
            auto* panel = dynamic_cast<SquadCardNode*>(child.get());
            if (!panel || !panel->widget<Node>("Card").isVisible()) {
                continue;
            }
            const Rect figure = figureOnScreen(*panel);
            // An empty Rect would pass the checks for covering below, so a missing figure has to
            // stop the test here.
            ASSERT_GT(figure.height, 100) << panel->widget<ui::Text>("cardName").string();
            const Rect card = onScreen(panel->widget<Node>("Card"));
            for (const char* above : {"avatar", "loadingBar", "spT"}) {
                // y grows upwards: the figure's top may touch the lower edge of the part above it
                // but not pass it.
                EXPECT_LE(figure.y + figure.height, onScreen(panel->widget<Node>(above)).y)
                    << panel->widget<ui::Text>("cardName").string() << " covers its " << above;
            }
            // One unit of slack at the bottom of the slot.
            EXPECT_GE(figure.y, card.y - 1) << panel->widget<ui::Text>("cardName").string() << " stands below its slot";
        }
    }
}

TEST_F(SquadScreens, AnEleventhSquadIsRefusedAndANewOneGoesOutWithTheNextSave) {
    NewSquadView& squads = openSquads();
    // The new squad is shown at once but has no members, so it cannot be made active and the
    // button says so. Nothing is sent yet: the squad exists only locally until the next save.
    tap("addSquad");
    EXPECT_EQ(squads.shownIndex(), 1);
    EXPECT_EQ(badges(), "---");
    EXPECT_EQ(textOf("currentBtnName"), "条件不满足");
    EXPECT_THAT(sent(), IsEmpty());
    // Starts at 2 because two squads exist by now. Eight more taps reach the limit of ten.
    for (int i = 2; i < NewSquadView::kMaxSquads; ++i) {
        tap("addSquad");
    }
    // Drops earlier toasts, so that the next takeToasts() holds the refusal alone.
    takeToasts();
    tap("addSquad");
    EXPECT_THAT(takeToasts(), ElementsAre("队伍已达上限！"));
    EXPECT_EQ(cards().getAllSquads().size(), 10U);

    squads.initData(0);
    tap("renameFrame");
    EXPECT_FLOAT_EQ(squads.widget<Node>("dropDownImg").scale().y, 1 + 0.3f * 7);
    cards().saveSquadList();
    // Squads are separated by ":" and slots by ",", and the active index follows the last squad.
    // All ten squads go out, the empty ones included.
    EXPECT_THAT(sent(), ElementsAre("0018 1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:"
                                    "-1,-1,-1:-1,-1,-1,0"));
}

TEST_F(SquadScreens, SquadsPastTheTenthHaveNoNumeralOrName) {
    // Twelve squads can only come from the model, since the add button stops at ten.
    setSquads(std::vector<std::array<int, 3>>(12, {1, -1, -1}), 0);
    NewSquadView& squads = openSquads();
    EXPECT_EQ(std::ranges::count_if(squads.widget<Node>("squadIndex").children(),
                                    [](const Ref<Node>& child) { return dynamic_cast<ui::Text*>(child.get()); }),
              10);
    // Browsing covers the whole list, so going left from squad 0 reaches index 11 although it has
    // neither numeral nor name.
    tap("leftBtn");
    EXPECT_EQ(squads.shownIndex(), 11);
    EXPECT_EQ(textOf("squadName"), "");
    // The child tagged 1 in the numeral row is hidden while the shown squad has no numeral.
    EXPECT_FALSE(squads.widget<Node>("squadIndex").childByTag(1)->isVisible());
    tap("renameFrame");
    EXPECT_EQ(squads.widget<Node>("dropDownBg").children().size(), 20U) << "a row and a name for each of ten";
    tap("rightBtn");
    EXPECT_EQ(squads.shownIndex(), 0);
}

TEST_F(SquadScreens, BreakingUpASquadBeforeTheActiveOneKeepsItActive) {
    setSquads({{2, -1, -1}, {3, -1, -1}, {1, -1, -1}}, 2);
    NewSquadView& squads = openSquads();
    EXPECT_EQ(squads.shownIndex(), 2);
    // The active squad cannot be broken up: the button's caption says so and the tap opens no
    // dialog.
    EXPECT_EQ(textOf("deleteBtnName"), "不能解散");
    tap("deleted");
    EXPECT_FALSE(isOpen(UINAME::DelSquad));

    squads.initData(0);
    tap("deleted");
    ASSERT_TRUE(isOpen(UINAME::DelSquad));
    // In this dialog btn_yes keeps the squad and btn_no breaks it up. After this tap the dialog is
    // closed and all three squads are still there.
    tap("btn_yes");
    EXPECT_FALSE(isOpen(UINAME::DelSquad));
    EXPECT_EQ(cards().getAllSquads().size(), 3U);

    tap("deleted");
    tap("btn_no");
    EXPECT_FALSE(isOpen(UINAME::DelSquad));
    // Removing squad 0 moves the others down by one, so the active squad {1} goes from index 2 to
    // index 1. The message carries the shortened list with that new index, and the screen turns
    // from the removed squad to the active one.
    EXPECT_THAT(sent(), ElementsAre("0018 3,-1,-1:1,-1,-1,1"));
    EXPECT_EQ(cards().getActiveSquadIndex(), 1);
    EXPECT_TRUE(squad(1).active);
    EXPECT_EQ(squads.shownIndex(), 1);
}

TEST_F(SquadScreens, MakingASquadActiveTakesItsFirstIdleCardAndTellsTheServerFirst) {
    setSquads({{1, -1, -1}, {2, 3, -1}}, 0);
    // Card 2 stands first in squad 1 but is busy, so card 3 in slot 1 is its first idle member.
    makeBusy(2);
    NewSquadView& squads = openSquads();
    squads.initData(1);
    EXPECT_EQ(textOf("currentBtnName"), "设为主队");
    EXPECT_EQ(badges(), "劳--");
    tap("setCurrent");
    // The order matters here: the messages naming card 3 go out before the save that makes squad 1
    // active. The 1 after "0075 3" matches the squad's index.
    EXPECT_THAT(sent(), ElementsAre("0075 3,1", "0125 3", "0018 1,-1,-1:2,3,-1,1"));
    EXPECT_EQ(cards().getCurrentCard()->id, 3);
    EXPECT_EQ(squads.shownIndex(), 1);
    EXPECT_EQ(textOf("currentBtnName"), "已是主队");
    EXPECT_EQ(badges(), "劳控-");

    // A task on the current card does not replace its badge 控 with 休. The task of a card that is
    // not current does show, as card 2 does with 劳.
    makeBusy(3, CardTaskKind::Sleeping);
    squads.initData(1);
    EXPECT_EQ(badges(), "劳控-") << "the current card is shown as such even while it is busy";
    squads.initData(0);
    EXPECT_EQ(textOf("currentBtnName"), "设为主队");
    // Card 1 is squad 0's only member. Once it sleeps the squad has no idle card, the button
    // changes from 设为主队 to 条件不满足 and a tap on it sends nothing.
    makeBusy(1, CardTaskKind::Sleeping);
    squads.initData(0);
    EXPECT_EQ(badges(), "休--");
    EXPECT_EQ(textOf("currentBtnName"), "条件不满足");
    tap("setCurrent");
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(SquadScreens, TheListIsSortedByOneKeyLargestFirst) {
    struct Case {
        int sortIndex;
        std::function<void(CharacterCard&, int)> give;
    };
    // Card i gets the key 10 × i, except that the stamina order reads the points and not their maximum.
    const std::vector<Case> cases = {
        {0, [](CharacterCard& card, int i) { card.level = i; }},
        {1, [](CharacterCard& card, int i) { card.rarity = i; }},
        {2, [](CharacterCard& card, int i) { card.build = 10 * i; }},
        {3, [](CharacterCard& card, int i) { card.craft = 10 * i; }},
        {4, [](CharacterCard& card, int i) { card.sp = 10 * i, card.effectiveSpMax = 100 - 10 * i; }},
        {5, [](CharacterCard& card, int i) { card.trade = 10 * i; }},
    };
    for (const Case& each : cases) {
        for (int id = 1; id <= 5; ++id) {
            // Gives cards 1 to 5 the values 3, 1, 4, 2, 0. They are all different and follow
            // neither the ids nor their reverse, so a list left unsorted cannot pass. Largest
            // first, that is 3, 1, 4, 2, 5.
            each.give(card(id), (id * 3) % 5);
        }
        std::vector<int> ids;
        for (const CharacterCard* sorted : SelectSquadView::sortCardList(each.sortIndex)) {
            ids.push_back(sorted->id);
        }
        EXPECT_THAT(ids, ElementsAre(3, 1, 4, 2, 5)) << each.sortIndex;
    }
    // A card without a house drops out whatever the order, which leaves four of the five.
    card(5).setHouse(nullptr);
    EXPECT_EQ(SelectSquadView::sortCardList(9).size(), 4U) << "an unknown order leaves the housed cards as they are";
}

TEST_F(SquadScreens, QuickFormationGivesTheSlotsInTheOrderChosen) {
    setSquads({{1, 2, 3}}, 0);
    SelectSquadView& whole = pickWhole(0);
    EXPECT_TRUE(whole.isMultiSelect());
    // One letter per avatar in grid order, "m" for a masked one. The avatars are found one level
    // below the grid's own children.
    const auto masked = [&] {
        std::string marks;
        for (const Ref<Node>& child : whole.widget<ui::ScrollView>("scroll").inner().children()) {
            for (const Ref<Node>& avatar : child->children()) {
                if (auto* node = dynamic_cast<SquadCardAvatarNode*>(avatar.get())) {
                    marks += node->widget<Node>("mask").isVisible() ? "m" : ".";
                }
            }
        }
        return marks;
    };
    // Three cards are chosen, which is a full squad, so cards 4 and 5 are masked. Un-choosing card
    // 1 frees a place and lifts both masks.
    EXPECT_EQ(masked(), "...mm");
    tapCard(1);
    EXPECT_EQ(masked(), ".....");
    // This tap takes card 2 out, which leaves card 3. Then 4 and 5 join it, the squad is full
    // again and the masks move to cards 1 and 2.
    tapCard(2);
    tapCard(4);
    tapCard(5);
    EXPECT_THAT(whole.chosenCards(), ElementsAre(3, 4, 5));
    EXPECT_EQ(masked(), "mm...");
    // A masked card can still be tapped to read its details. Only the choice stays as it was.
    tapCard(1);
    EXPECT_THAT(whole.chosenCards(), ElementsAre(3, 4, 5)) << "a fourth is not taken";
    EXPECT_EQ(whole.detailCardId(), 1);
    tap("sure");
    EXPECT_FALSE(isOpen(UINAME::SelectSquad));
    // Card 3 was already in slot 2 and keeps it. Cards 4 and 5 fill the free slots 0 and 1 in the
    // order they were chosen.
    EXPECT_EQ(slotsOf(squad(0)), "4,5,3");
    // On this route the save goes first. The avatar, card 1, has left the active squad, so the
    // first idle member, card 4, takes over.
    EXPECT_THAT(sent(), ElementsAre("0018 4,5,3,0", "0075 4,0", "0125 4"));
    EXPECT_EQ(cards().getCurrentCard()->id, 4);
}

TEST_F(SquadScreens, QuickFormationKeepsBusyMembersAndRefusesAnEmptyActiveSquad) {
    setSquads({{1, 2, -1}, {3, -1, -1}}, 0);
    makeBusy(2);
    pickWhole(0);
    // Tapping a busy member does not take it out: card 2 is still in slot 1 after the
    // confirmation. The next tap does remove card 1, which is idle.
    tapCard(2);
    tapCard(1);
    // Drops any toast from the two taps, so that the check below sees only what the confirmation
    // brings.
    takeToasts();
    tap("sure");
    EXPECT_THAT(takeToasts(), IsEmpty());
    // The busy card 2 is enough for the squad not to count as empty, so the change is accepted
    // without a toast.
    EXPECT_EQ(slotsOf(squad(0)), "-1,2,-1");
    EXPECT_THAT(sent(), ElementsAre("0018 -1,2,-1:3,-1,-1,0")) << "no idle member: the avatar stays";
    EXPECT_EQ(cards().getCurrentCard()->id, 1);

    setSquads({{1, -1, -1}, {3, -1, -1}}, 0);
    pickWhole(0);
    tapCard(1);
    tap("sure");
    EXPECT_THAT(takeToasts(), ElementsAre("主队不可为空!"));
    EXPECT_TRUE(isOpen(UINAME::SelectSquad));
    // The refusal leaves the picker open, so it is closed by hand before squad 1 is tried.
    views().hideView(UINAME::SelectSquad);
    pickWhole(1);
    tapCard(3);
    tap("sure");
    EXPECT_EQ(slotsOf(squad(1)), "-1,-1,-1") << "a squad that is not active may be emptied";
}

TEST_F(SquadScreens, ASortChangeDropsPicksNotYetConfirmed) {
    setSquads({{1, -1, -1}}, 0);
    SelectSquadView& whole = pickWhole(0);
    tapCard(2);
    EXPECT_THAT(whole.chosenCards(), ElementsAre(1, 2));
    tap("dropdownList");
    EXPECT_TRUE(whole.widget<Node>("dropBg").isVisible());
    // Puts card 3 at the head of the rarity order, which shows that the list was really sorted
    // anew.
    card(3).rarity = 4;
    // The child at index 2 of the list is the row for sort key 1, rarity, as the checks below
    // confirm.
    tap(*whole.widget<Node>("dropBg").children().at(2));
    EXPECT_FALSE(whole.widget<Node>("dropBg").isVisible());
    EXPECT_EQ(whole.sortIndex(), 1);
    EXPECT_EQ(textOf("dropName"), "稀有度");
    EXPECT_EQ(whole.shownCards().front(), 3);
    // The choice starts again from the squad's saved members, so card 1 stays and the unconfirmed
    // card 2 is gone.
    EXPECT_THAT(whole.chosenCards(), ElementsAre(1));
}

TEST_F(SquadScreens, TheSortListsRowsStandApartInsideItUnderItsButton) {
    setSquads({{1, -1, -1}}, 0);
    SelectSquadView& whole = pickWhole(0);
    tap("dropdownList");
    Node& list = whole.widget<Node>("dropBg");
    // Starts at the origin because the children's bounding boxes are measured in the list's own
    // coordinates.
    const Rect inside{Vec2{}, list.size()};
    std::vector<Rect> rows;
    for (const Ref<Node>& child : list.children()) {
        const Rect box = child->boundingBox();
        EXPECT_TRUE(inside.contains(box.origin()) && inside.contains({box.maxX(), box.maxY()})) << child->name();
        if (dynamic_cast<const ui::Layout*>(child.get())) {
            EXPECT_GE(box.height, 40) << "a finger's height";
            // Each row is compared with those before it only, which covers every pair once.
            for (const Rect& other : rows) {
                EXPECT_FALSE(box.intersection(other).height > 0) << "rows overlap";
            }
            rows.push_back(box);
        } else if (const auto* name = dynamic_cast<const ui::Text*>(child.get())) {
            EXPECT_GE(name->style().fontSize, 26) << name->string();
        }
    }
    // One row for each of the sort keys 0 to 5.
    EXPECT_EQ(rows.size(), 6u);
    EXPECT_LE(list.boundingBox().maxY(), whole.widget<Node>("dropdownList").boundingBox().y) << "under its button";
}

TEST_F(SquadScreens, OneSlotJoinsLeavesOrSaysWhyNot) {
    setSquads({{1, 2, -1}, {3, -1, -1}}, 0);
    makeBusy(4);
    makeBusy(5, CardTaskKind::Sleeping);
    openSquads();
    struct Case {
        int card;
        std::string caption;
    };
    // Slot 0 holds the avatar, card 1.
    tapSlot(0);
    SelectSquadView& one = picker();
    EXPECT_EQ(textOf("ttitle"), "编队");
    EXPECT_EQ(one.detailCardId(), 1);
    // Card 1 fills the tapped slot and can be taken off, while card 2 sits in another slot of the
    // same squad. Card 3 may join although squad 1 holds it too. Cards 4 and 5 are busy, and the
    // caption names the kind of task.
    for (const Case& each :
         {Case{1, "换下"}, Case{2, "已在队伍"}, Case{3, "加入"}, Case{4, "工作中"}, Case{5, "休息中"}}) {
        tapCard(each.card);
        EXPECT_EQ(textOf("btnName"), each.caption) << each.card;
    }
    // Neither a card already in the squad nor a busy one can be confirmed. The picker stays open,
    // so the next card is tapped in the same view.
    tapCard(2);
    tap("sure");
    tapCard(4);
    tap("sure");
    EXPECT_THAT(sent(), IsEmpty());
    tapCard(3);
    tap("sure");
    EXPECT_FALSE(isOpen(UINAME::SelectSquad));
    EXPECT_THAT(sent(), ElementsAre("0018 3,2,-1:3,-1,-1,0", "0075 3,0", "0125 3")) << "it took the avatar's slot";

    // The empty slot: joining leaves the avatar as it is.
    tapSlot(2);
    // Card 1 lost its place to card 3 just before, so it is free to join again. The avatar, now
    // card 3, is still in the squad, so only the save goes out.
    tapCard(1);
    tap("sure");
    EXPECT_THAT(sent(), ElementsAre("0018 3,2,1:3,-1,-1,0"));
}

TEST_F(SquadScreens, TakingOffTheLastCardOfTheActiveSquadIsRefused) {
    NewSquadView& squads = openSquads();
    tapSlot(0);
    takeToasts();
    // Slot 0 holds card 1, so confirming means taking it off. It is the active squad's only
    // member, so the picker refuses and stays open.
    tap("sure");
    EXPECT_THAT(takeToasts(), ElementsAre("当前所选的队伍不能没有空闲的人物!"));
    EXPECT_TRUE(isOpen(UINAME::SelectSquad));

    setSquads({{1, 2, -1}}, 0);
    // The squad was changed behind the screen's back, so it is redrawn. The picker has to be
    // closed too before the slot under it can be tapped.
    squads.initData();
    views().hideView(UINAME::SelectSquad);
    tapSlot(0);
    tap("sure");
    EXPECT_EQ(slotsOf(squad(0)), "-1,2,-1");
    // Unlike joining, where the save comes first, taking the avatar off names the new one, card 2,
    // before the save goes out.
    EXPECT_THAT(sent(), ElementsAre("0075 2,0", "0125 2", "0018 -1,2,-1,0")) << "the avatar goes first";
}

TEST_F(SquadScreens, TheTutorialsCellAndCallbacks) {
    setSquads({{1, -1, -1}}, 0);
    // Leaves card 1 as the only housed card, so the picker has a single cell and the getter
    // returns null.
    for (int id = 2; id <= 5; ++id) {
        card(id).setHouse(nullptr);
    }
    SelectSquadView& whole = pickWhole(0);
    EXPECT_EQ(whole.getScrollViewCard_2(), nullptr) << "there is no second cell";
    card(2).setHouse(house_);
    // The grid is built in initData, so the card that was just given a house gets its cell only
    // now.
    whole.initData(0, 0);
    ASSERT_NE(whole.getScrollViewCard_2(), nullptr);
    int taps = 0;
    int sures = 0;
    whole.cardTapCallback = [&taps] { ++taps; };
    whole.sureCallback = [&sures] { ++sures; };
    takeToasts();
    // Until a cell has been tapped, confirming brings a toast and does not run sureCallback: sures
    // ends at 1, from the later press alone.
    tap("sure");
    EXPECT_THAT(takeToasts(), ElementsAre("请先选择卡牌"));
    tap(*whole.getScrollViewCard_2());
    tap(*whole.getScrollViewCard_2());
    // Two taps, one call: the callback does not run again for the second tap.
    EXPECT_EQ(taps, 1);
    tap("sure");
    EXPECT_EQ(sures, 1);
    EXPECT_EQ(slotsOf(squad(0)), "1,-1,-1") << "the tap un-chose card 1 and the second chose it again";
}

TEST_F(SquadScreens, TheDetailsAccessoryOpensThePickerAndShowsWhatIsWorn) {
    constexpr int kBeads = 45001;
    pickWhole(0);
    // This node shows only while the card wears nothing. The worn accessory's picture takes its
    // place in the frame.
    EXPECT_TRUE(picker().widget<Node>("accessory").isVisible());
    tap("accessoryFrame");
    ASSERT_TRUE(isOpen(UINAME::SlectAccessory));
    views().hideView(UINAME::SlectAccessory);
    card(1).accessory = stack(kBeads);
    // Writing the accessory into the card does not redraw the picker. The event does, and it
    // arrives with deliverEvents().
    postEvent(GameCustomEvent::UPDATE_SQUAD_ACCESSORY_VIEW);
    deliverEvents();
    EXPECT_FALSE(picker().widget<Node>("accessory").isVisible());
    const auto* worn = picker().widget<Node>("accessoryFrame").childByTag<ui::Image>(1);
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->isVisible());
    EXPECT_EQ(worn->frame()->name, iconOf(kBeads));
}

TEST_F(SquadScreens, ThirteenCardsGrowTheGridByARow) {
    // Together with the five cards of the fixture these make thirteen, the first number that needs
    // a fourth row.
    for (int id = 6; id <= 13; ++id) {
        CharacterCard& more = addCard(id);
        more.avatarFrame = "card_avatar_1";
        more.setHouse(house_);
    }
    card(1).level = 2;
    setSquads({{1, -1, -1}}, 0);
    SelectSquadView& whole = pickWhole(0);
    const auto& scroll = whole.widget<ui::ScrollView>("scroll");
    // Four rows of 132 with 15 between and 15 at each end, so that the last row lies whole in the content.
    EXPECT_FLOAT_EQ(scroll.innerSize().height, 4 * 147);
    // The thirteenth cell, in the last row. Its position is its upper edge, so 132 lower is its
    // bottom, which must meet the content's bottom at 0.
    const Node& last = *cells().at(12);
    EXPECT_FLOAT_EQ(last.position().y - 132, 0);

    card(13).setHouse(nullptr);
    const float sceneHeight = whole.widget<ui::ScrollView>("scroll").size().height;
    whole.initData(0, 0);
    // With twelve cards the rows fit, and the content is as high as the scroll view itself and not
    // lower.
    EXPECT_FLOAT_EQ(scroll.innerSize().height, sceneHeight);
}

}  // namespace
}  // namespace kyv
