#pragma once

#include <string_view>

#include "actors/npc/Npc.h"
#include "tests/support/game/Journey.h"

/// What a player does with the townsfolk, with touches alone. The test ends when it cannot be done.
namespace kyv::talking {

inline constexpr int kMeadow = 6;
/// The seed seller, who lives in the meadow.
inline constexpr int kTian = 1;

/// Starts the account in the meadow, a few steps below the seed seller's door.
void startInTheMeadow(Journey& journey);
Npc& tian();
/// Walks up to the resident and talks to it with the action button.
void talkTo(Journey& journey, Npc& npc);
/// Taps the choice of the talk screen, in a bubble's menu or among a line's choices, that reads so.
void choose(Journey& journey, std::string_view caption);
/// Taps the screen until the talk has ended.
void talkThrough(Journey& journey);
/// Talks to the resident and chooses a few words of small talk, to the talk's end.
void chatWith(Journey& journey, Npc& npc);
/// Takes the seed seller's errand that sends the player to the town's gate, up to the show that it starts.
void takeTheErrandToTheGate(Journey& journey);
/// Goes up to the resident, until the take button offers a gift, and opens the picker with it.
void openGiftPicker(Journey& journey, Npc& npc);

}  // namespace kyv::talking
