/*
 * Builds the short record that stands for an account in lists and checks, reading the name,
 * avatar, town level and owned buildings from that account's own data and not from the
 * requester's.
 */
#include "server/rules/Profile.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/world/Buildings.h"

namespace server {
namespace {

constexpr int kDockTag = 22;

}  // namespace

PublicRecord Request::publicRecordOf(int userId) {
    Request& other = onAccount(userId);
    const Profile& profile = other.read<Profile>();
    return {.uid = userId,
            .name = profile.name,
            .avatar = profile.avatar,
            .townLevel = townLevel(other),
            .ownsDock = !buildingsTagged(other, kDockTag).empty(),
            .ownsGatheringPlace = !buildingsTagged(other, kGatheringPlaceTag).empty()};
}

}  // namespace server
