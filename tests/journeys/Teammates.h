#pragma once

#include "tests/support/game/Journey.h"

/// What a player does with another to play as a team, with touches alone, and what the other player sends over its own
/// connection. The test ends when it cannot be done.
namespace kyv::teammates {

inline constexpr int kTeamHomeMapId = 131;
inline constexpr int kTownMapId = 7;
/// Below the open front of the gathering place in the town, from which a step up leads into the team's home.
inline constexpr MapCell kBelowTheGatheringPlace{35, 24};
/// In the team's home: the check-in board, the mirrors of the first two seats, where one comes in, and the way out.
inline constexpr MapCell kCheckIn{23, 14};
inline constexpr MapCell kFirstMirror{10, 18};
inline constexpr MapCell kSecondMirror{18, 18};
inline constexpr MapCell kHomeArrival{23, 45};
inline constexpr MapCell kWayOut{23, 48};

/// The middle of a cell in map pixels, as a frame of the other player carries it.
std::string pointOf(MapCell cell);
/// On the open friends screen, the player asks the other to be friends from the search page, and the other accepts
/// over its own connection.
void askFriendship(Journey& journey, Peer& other);
/// Opens the friends screen from the HUD, through the town menu.
void openFriends(Journey& journey);
/// The same from the HUD, through the town menu; the friends screen is closed again.
void becomeFriends(Journey& journey, Peer& other);
/// From the farm or the town, through the gathering place.
void walkIntoTheHome(Journey& journey);
/// Out of the team's home, back to the gathering place.
void walkOutOfTheHome(Journey& journey);
/// Opens the team panel at the check-in board of the team's home.
void openTheTeamPanel(Journey& journey);
/// Touches the veil around the team's screens until none is open.
void closeTheTeamScreens(Journey& journey);
/// The player invites the other, a friend, from the panel's first empty slot, and the other accepts; the panel stays
/// open.
void inviteIntoTheTeam(Journey& journey, Peer& other);
/// The other player walks from its farm into the town and through its gathering place into the team's home.
void walkPeerIntoTheHome(Journey& journey, Peer& other);
/// On the open team panel, the player plans a party of the first level, whose dishes are two baked potatoes, for the
/// day (1 today, 2 tomorrow, 3 the day after) and the hour (1 at 12, 2 at 19, 3 at 23) of the planning screen, and
/// invites the other, the first teammate, who says yes over its own connection. The panel stays open.
void planAParty(Journey& journey, Peer& other, int day, int hour);
/// Steps the clocks of game and server through each planned party, from its start to its end.
void holdTheParties(Journey& journey);

}  // namespace kyv::teammates
