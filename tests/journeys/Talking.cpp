/*
 * Drives conversations with residents through the touch interface, for journeys to share. The talk
 * helpers build on one another: one opens the talk screen, one taps a caption on it, and one taps
 * until it closes. The screen must therefore already be open when a caption is chosen. Walking
 * targets come from the resident's current map position.
 */
#include "tests/journeys/Talking.h"

#include <limits>

#include "actors/player/Reach.h"
#include "server/rules/world/World.h"
#include "views/townsfolk/NewTalkToNpcView.h"

namespace kyv::talking {

void startInTheMeadow(Journey& journey) {
    journey.server().act(Journey::kAccount, [](server::Request& request) {
        // Assigns through the base type, so just the point changes and the other fields of the
        // whereabouts stay. This comes before entering, so that the game loads into the meadow.
        static_cast<server::Point&>(request.edit<server::Whereabouts>()) =
            server::Point::centreOf(kMeadow, {.col = 20, .row = 24});
    });
    journey.enterFarm();
    ASSERT_EQ(Journey::game().getCurrentMapId(), kMeadow);
}

Npc& tian() {
    Npc* npc = Journey::game().getNpcById(kTian);
    // Throws because gtest's fatal assertions need a function that returns void.
    if (!npc) {
        throw std::runtime_error("the seed seller is not on the map");
    }
    return *npc;
}

void talkTo(Journey& journey, Npc& npc) {
    // The resident stays where its walk ends, so that where it wanders to is no part of the talk.
    npc.idleCountdown = std::numeric_limits<int>::max();
    // The cell below is read once, so the walk must be over first.
    ASSERT_TRUE(journey.waitUntil([&npc] { return npc.moverState == AutoMover::MoverState::Idle; }, 900));
    journey.approach(reach::cellAt(npc.mapPos));
    ASSERT_TRUE(journey.waitUntil([&journey] { return journey.isShowing("btn_caiji"); }));
    journey.tap("btn_caiji");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::NewTalkToNpc); }));
    journey.waitForTouches();
    journey.runFor(0.6f);
}

void choose(Journey& journey, std::string_view caption) {
    Node* found = nullptr;
    // Searches the whole tree without stopping: of several matches the last one visited wins.
    // Visibility is checked on the text and its direct parent, not further up.
    const std::function<void(Node&)> search = [&](Node& node) {
        for (const Ref<Node>& child : node.children()) {
            if (!child) {
                continue;
            }
            if (const auto* text = dynamic_cast<const ui::Text*>(child.get());
                text && text->string() == caption && text->isVisible() && node.isVisible()) {
                found = child.get();
            }
            search(*child);
        }
    };
    search(Journey::view<NewTalkToNpcView>(UINAME::NewTalkToNpc));
    ASSERT_NE(found, nullptr) << caption;
    journey.tap(*found);
    journey.runFor(0.5f);
}

void talkThrough(Journey& journey) {
    // At most 20 taps, 0.4 seconds apart, so a talk that never ends fails below instead of
    // looping.
    for (int tap = 0; tap < 20 && Journey::isOpen(UINAME::NewTalkToNpc); ++tap) {
        journey.tap(Vec2{960, 1000});
        journey.runFor(0.4f);
    }
    EXPECT_FALSE(Journey::isOpen(UINAME::NewTalkToNpc));
    journey.settle();
}

void chatWith(Journey& journey, Npc& npc) {
    talkTo(journey, npc);
    choose(journey, "聊天");
    choose(journey, "闲聊几句");
    talkThrough(journey);
}

void takeTheErrandToTheGate(Journey& journey) {
    talkTo(journey, tian());
    choose(journey, "聊天");
    choose(journey, "进入任务");
    choose(journey, "去镇口看看");
    // A single tap moves the talk on while keeping it open for the last choice.
    journey.tap(Vec2{960, 1000});
    journey.runFor(0.5f);
    choose(journey, "这就去");
}

void openGiftPicker(Journey& journey, Npc& npc) {
    // The resident may still be walking, so each of the five tries reads its position afresh.
    for (int tries = 0; tries < 5 && !journey.isShowing("Panel_zhuaqu"); ++tries) {
        journey.approach(reach::cellAt(npc.mapPos));
        (void)journey.waitUntil([&journey] { return journey.isShowing("Panel_zhuaqu"); }, 30);
    }
    journey.tap("Panel_zhuaqu");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::SendNpcGift); }));
    journey.waitForTouches();
}

}  // namespace kyv::talking
