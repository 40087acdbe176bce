/*
 * Drives the squad screen and its card picker: forming a squad, making it the main one, swapping a
 * card, deleting a squad and filling the list up to its limit. The tests act by touch and then
 * compare text summaries, squadsAsKept for the data in CharacterSystem and badges for what the
 * slots show. The helpers reach into the open views, so the screen in question has to be open
 * before they are called. A second test photographs the same screens at two window sizes.
 */
#include "actors/player/Player.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/journeys/Residents.h"
#include "views/cards/NewSquadView.h"
#include "views/cards/SelectSquadView.h"

namespace kyv {
namespace {

// The assertions leave only this helper when they fail, so a caller goes on to its own next step.
void openSquads(Journey& journey) {
    journey.tap("townBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::PlayerInfo));
    journey.tap("Image_duiwu");
    ASSERT_TRUE(Journey::isOpen(UINAME::NewSquad));
    journey.waitForTouches();
}

NewSquadView& squadScreen() { return Journey::view<NewSquadView>(UINAME::NewSquad); }
SelectSquadView& picker() { return Journey::view<SelectSquadView>(UINAME::SelectSquad); }

/// The nodes of that kind among the children, in their order.
template <class T>
std::vector<T*> childrenOf(const Node& parent) {
    std::vector<T*> found;
    for (const Ref<Node>& child : parent.children()) {
        if (auto* kind = dynamic_cast<T*>(child.get())) {
            found.push_back(kind);
        }
    }
    return found;
}

void tapSlot(Journey& journey, int slot) {
    // Counts only the Layout children of the frame, from 0, so other nodes among them do not shift
    // the slot number.
    journey.tap(*childrenOf<ui::Layout>(squadScreen().widget<Node>("frame")).at(slot));
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectSquad));
    journey.waitForTouches();
}

void tapCard(Journey& journey, int id) {
    const std::vector<int>& shown = picker().shownCards();
    // The picker's list of ids and its grid cells run in the same order, so the place of an id is
    // the place of its cell. With 3,4,5 shown, card 4 is at place 1 and the second Layout is
    // tapped.
    const auto cell = std::ranges::find(shown, id);
    ASSERT_NE(cell, shown.end()) << "card " << id << " is not listed";
    journey.tap(*childrenOf<ui::Layout>(picker().widget<ui::ScrollView>("scroll").inner()).at(cell - shown.begin()));
}

/// "3,4,5:1,2,-1 active 1".
std::string squadsAsKept() {
    std::vector<std::string> texts;
    for (const Squad* squad : CharacterSystem::instance->getAllSquads()) {
        std::vector<int> ids;
        for (const CharacterCard* card : squad->cards) {
            // An empty slot is written as -1 and not left out, so the summary shows which slot a
            // card stands in.
            ids.push_back(card ? card->id : -1);
        }
        texts.push_back(fmt::to_string(fmt::join(ids, ",")));
    }
    return fmt::format("{} active {}", fmt::join(texts, ":"), CharacterSystem::instance->getActiveSquadIndex());
}

/// The badge captions of the shown squad's slots, "-" where there is none.
std::string badges() {
    std::string text;
    for (SquadCardNode* panel : childrenOf<SquadCardNode>(squadScreen().widget<Node>("frame"))) {
        // A badge counts only if both the card and its marker are visible, so an empty slot gives
        // "-" even if its marker is still set.
        const bool shown = panel->widget<Node>("Card").isVisible() && panel->widget<Node>("current").isVisible();
        text += shown ? panel->widget<ui::Text>("workName").string() : "-";
    }
    return text;
}

std::string avatarFrame() {
    const SpriteFrame* frame = Player::instance->frame();
    // Without a frame the empty name fails the starts_with check instead of ending the test run
    // with a null access.
    return frame ? frame->name : "";
}

TEST_F(Journey, Squads) {
    enterFarm();
    houseNewCards(*this, {3, 4, 5});
    openSquads(*this);
    EXPECT_EQ(textOf("squadName"), "第一支队伍");
    EXPECT_EQ(textOf("currentBtnName"), "已是主队");
    snapshot("first");

    tap("addSquad");
    EXPECT_EQ(textOf("squadName"), "第二支队伍");
    EXPECT_EQ(badges(), "---");
    tap("fastBtn");
    ASSERT_TRUE(isOpen(UINAME::SelectSquad));
    waitForTouches();
    for (const int id : {3, 4, 5}) {
        tapCard(*this, id);
    }
    snapshot("formation");
    tap("sure");
    ASSERT_FALSE(isOpen(UINAME::SelectSquad));
    // Filling the second squad does not make it the main one: the active index stays 0 until
    // setCurrent is tapped.
    EXPECT_EQ(squadsAsKept(), "1,2,-1:3,4,5 active 0");

    EXPECT_EQ(textOf("currentBtnName"), "设为主队");
    tap("setCurrent");
    EXPECT_EQ(textOf("currentBtnName"), "已是主队");
    EXPECT_EQ(badges(), "控--");
    EXPECT_EQ(CharacterSystem::instance->getCurrentCard()->id, 3);
    EXPECT_TRUE(avatarFrame().starts_with("chr3")) << avatarFrame();
    snapshot("active");

    // Slot 1 holds card 4, so the button first offers to take it out. Choosing card 2 turns that
    // into joining, and 3,4,5 becomes 3,2,5. Card 2 stays in the first squad as well, so squads
    // may share a card.
    tapSlot(*this, 1);
    EXPECT_EQ(textOf("btnName"), "换下");
    tapCard(*this, 2);
    EXPECT_EQ(textOf("btnName"), "加入");
    snapshot("slot");
    tap("sure");
    EXPECT_EQ(squadsAsKept(), "1,2,-1:3,2,5 active 1");

    tap("leftBtn");
    EXPECT_EQ(textOf("deleteBtnName"), "解散队伍");
    tap("deleted");
    ASSERT_TRUE(isOpen(UINAME::DelSquad));
    snapshot("delete");
    // Despite its name, this button carries out the deletion. The first squad goes, the second
    // moves up, and the active index follows it from 1 to 0, so the same squad stays the main one.
    tap("btn_no");
    EXPECT_FALSE(isOpen(UINAME::DelSquad));
    EXPECT_EQ(squadsAsKept(), "3,2,5 active 0");
    // The title goes by position, so what was the second squad is now called the first.
    EXPECT_EQ(textOf("squadName"), "第一支队伍");

    // One squad is left, so the loop starts at 1 and adds just enough to reach the limit. The tap
    // after it is the one refused.
    for (int squads = 1; squads < NewSquadView::kMaxSquads; ++squads) {
        tap("addSquad");
    }
    takeToasts();
    tap("addSquad");
    EXPECT_THAT(takeToasts(), testing::ElementsAre("队伍已达上限！"));
    tap("renameFrame");
    snapshot("names");
    tap("renameFrame");
    // The new squads reach the server with the next save.
    tap("fastBtn");
    waitForTouches();
    // Card 1 goes into the squad on screen, the last one added, which is why it appears at the end
    // of the summary below.
    tapCard(*this, 1);
    tap("sure");
    const std::string kept = squadsAsKept();
    EXPECT_EQ(kept, "3,2,5:-1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:-1,-1,-1:1,-1,-1 active 0");

    logInAgain();
    EXPECT_EQ(squadsAsKept(), kept);
    EXPECT_EQ(CharacterSystem::instance->getCurrentCard()->id, 3);
    EXPECT_TRUE(avatarFrame().starts_with("chr3")) << avatarFrame();
}

/// The squad screen and the picker, as the wider phones show them too.
class SquadsInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(SquadsInAWindow, ShowsTheSlotsAndThePicker) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    houseNewCards(*this, unownedCards());
    openSquads(*this);
    snapshot("squad");
    tapSlot(*this, 0);
    tap("dropdownList");
    snapshot("picker");
    // Every order, with every card of the sample in the grid.
    for (int order = 0; order < SelectSquadView::kSortOrders; ++order) {
        // The list is already open for order 0, from the tap before the loop; each choice closes
        // it, so later rounds open it again.
        if (order > 0) {
            tap("dropdownList");
        }
        // Each order takes up two children of the list, so order 3 is child 6.
        tap(*picker().widget<Node>("dropBg").children().at(2 * order));
        ASSERT_EQ(picker().sortIndex(), order);
        snapshot(fmt::format("order{}", order));
    }
    // The veil round the picker closes it.
    tap(Vec2{20, 20});
    waitForTouches();
    ASSERT_FALSE(isOpen(UINAME::SelectSquad));
    tap("addSquad");
    tap("deleted");
    ASSERT_TRUE(isOpen(UINAME::DelSquad));
    snapshot("delete");
    // Its veil takes a touch at the window's edge, and closes the question alone.
    tap(Vec2{20, 540});
    ASSERT_TRUE(isOpen(UINAME::NewSquad));
    ASSERT_FALSE(isOpen(UINAME::DelSquad));
    // Starts at 2, because one squad was added above and the deletion was called off.
    for (int squads = 2; squads < NewSquadView::kMaxSquads; ++squads) {
        tap("addSquad");
    }
    snapshot("ten");
}

INSTANTIATE_TEST_SUITE_P(Aspects, SquadsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Names each run after its size, such as 1920x1080, so a failure
                             // tells which window it came from.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
