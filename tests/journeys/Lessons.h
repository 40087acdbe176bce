#pragma once

#include <gtest/gtest.h>

#include "actors/cutscenes/MovieShowMgr.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Talking.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/hud/MainView.h"

/// The first farming lessons of a new account, played with touches alone. The test ends when one cannot be played.
namespace kyv::lessons {

inline constexpr int kJoystickGuide = 1;
inline constexpr int kHoeGuide = 2;
inline constexpr int kSeedGuide = 50;
inline constexpr int kHoe = 2001;
inline constexpr int kWheatSeeds = 8001;

inline GuideSystemController& contextGuides() { return *GuideSystemController::getInstance(); }

/// Taps through the talks of the shows that the chief's welcome plays, until none runs.
inline void watchTheWelcome(Journey& journey) {
    for (int frame = 0; frame < 600 && MovieShowMgr::getInstance()->getCurShowId() != 0; ++frame) {
        if (Journey::isOpen(UINAME::NewTalkToNpc)) {
            journey.tap(Vec2{960, 1000});
        }
        journey.runFor(0.25f);
    }
    ASSERT_EQ(MovieShowMgr::getInstance()->getCurShowId(), 0);
}

/// The farm's gate to the meadow, where the seed seller lives.
inline constexpr MapCell kMeadowGate{78, 24};

/// Plays the town's first errands on the farm, up to the harvest that brings the second level.
inline void playTheFirstErrands(Journey& journey) {
    journey.enterFarm();
    errands::playTheFirstMissions(journey);
}

/// With the first errands done, the seed seller sends the player to the chief, whose welcome ends with the
/// joystick's guide.
inline void meetTheChief(Journey& journey) {
    journey.walkTo(kMeadowGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), talking::kMeadow);
    talking::takeTheErrandToTheGate(journey);
    watchTheWelcome(journey);
    ASSERT_TRUE(journey.waitUntil([] { return contextGuides().runningGuide(kJoystickGuide) != nullptr; }));
    journey.runFor(1.5f);
}

/// Plays the first errands and meets the chief.
inline void reachTheJoystickGuide(Journey& journey) {
    playTheFirstErrands(journey);
    meetTheChief(journey);
}

/// Touching the joystick ends its guide and opens the hoe's, which frames the hoe in the quick bag.
inline void useTheJoystick(Journey& journey) {
    const Vec2 stick = journey.screenCenter(journey.showing("Image_yaogan"));
    journey.touchDown(stick);
    journey.touchMove(stick + Vec2{0, 60});
    journey.runFor(0.3f);
    journey.touchUp(stick + Vec2{0, 60});
    journey.step(2);
    ASSERT_EQ(contextGuides().runningGuide(kJoystickGuide), nullptr);
    GuideNode* hoe = contextGuides().runningGuide(kHoeGuide);
    ASSERT_NE(hoe, nullptr) << "the first farming lesson";
    ASSERT_TRUE(journey.waitUntil([hoe] { return hoe->step == 3; }));
}

/// Takes the hoe, which the lesson has framed, and waits for the lesson to frame the tool button.
inline void takeTheHoe(Journey& journey) {
    GuideNode* hoe = contextGuides().runningGuide(kHoeGuide);
    ASSERT_NE(hoe, nullptr);
    Node* cell = journey.view<MainView>(UINAME::Main).scrolltoQuickBagByItemType("工具", kHoe, true, false).cell;
    ASSERT_NE(cell, nullptr);
    journey.tap(*cell);
    ASSERT_TRUE(journey.waitUntil([hoe] { return hoe->step == 7; }));
}

/// Holding the tool button turns the framed field and ends the hoe's lesson; the seeds' lesson follows.
inline void turnTheField(Journey& journey) {
    journey.hold("Image_gongjubg", 0.5f);
    journey.settle();
    ASSERT_EQ(contextGuides().runningGuide(kHoeGuide), nullptr);
    ASSERT_TRUE(journey.waitUntil([] { return contextGuides().runningGuide(kSeedGuide) != nullptr; }));
}

}  // namespace kyv::lessons
