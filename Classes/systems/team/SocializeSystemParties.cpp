// The next party: its timer, its mark on the HUD and its date in words.
#include <ctime>

#include "engine/core/Clock.h"
#include "foundation/Tables.h"
#include "foundation/ui/BaseView.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/team/SocializeSystem.h"
#include "views/social/PartyFrameView.h"

namespace kyv {
namespace {

constexpr std::string_view kRunningPicture = "ui/socializeSystem/yanhuijinxingz.png";
/// Today, tomorrow and the day after.
constexpr std::array<std::string_view, 3> kDayCodes{"jt", "mt", "ht"};

struct PartyHour {
    int hour;
    std::string_view name;
};
constexpr std::array<PartyHour, 3> kPartyHours{{{12, "午时"}, {19, "戌时"}, {23, "子时"}}};

/// Empty for a party that is further away than the pictures go.
std::string waitingPicture(const std::vector<PartyRunningInfo>& parties) {
    // Both count from 1 and stand for today's first hour when there is no party in the list. Day 2
    // with slot 3 gives ui/socializeSystem/mt23.png.
    int day = 1;
    int slot = 1;
    if (!parties.empty()) {
        PartyFrameView::timeToIndex(parties.front().start, day, slot);
    }
    if (day < 1 || day > std::ssize(kDayCodes) || slot < 1 || slot > std::ssize(kPartyHours)) {
        return {};
    }
    return fmt::format("ui/socializeSystem/{}{}.png", kDayCodes[day - 1], kPartyHours[slot - 1].hour);
}

void showPartyMark(std::string_view picture) {
    HudHooks* hud = HudHooks::get();
    if (!hud) {
        return;
    }
    BaseView& view = hud->view();
    view.setShown("partyMark", true);
    view.setShown("party_txt", false);
    view.setShown("party_time_img", true);
    // Without a picture the mark still appears and keeps the image it had.
    if (!picture.empty()) {
        view.setPicture("party_time_img", picture);
    }
}

/// For 1 to 99.
std::string chineseNumeral(int number) {
    static constexpr std::array<std::string_view, 10> kDigits{"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    const int tens = number / 10;
    // The tens digit is written only from 20 up, since a single ten needs none: 31 becomes 三十一.
    return fmt::format("{}{}{}", tens > 1 ? kDigits[tens] : "", tens > 0 ? "十" : "", kDigits[number % 10]);
}

}  // namespace

void SocializeSystem::setPartyTime(std::int64_t start, std::int64_t end) {
    // Keeps the earliest party: the times are taken when none is pending or when the new start is
    // earlier. With a start of 1000 stored, 900 replaces it and 1100 is ignored.
    if (partyEnd == 0 || partyStart > start) {
        partyStart = start;
        partyEnd = end;
    }
}

void SocializeSystem::checkPartyEndTime() {
    // Parties keep the device's hours, not the server's.
    const std::int64_t now = Clock::millis() / 1000;
    if (!parties.empty() && parties.front().state == PartyState::Planned && now >= parties.front().start) {
        // This runs each frame, so the state is changed along with the request; otherwise the
        // start would be sent again on the next frame. A party still in the `Invitation` state is
        // not started.
        parties.front().state = PartyState::Running;
        RequestHooks::instance->startParty(parties.front().partyId);
    }

    // The end is tested before the start, as a party that is over has also passed its start.
    if (partyEnd > 0 && now >= partyEnd) {
        if (!parties.empty()) {
            RequestHooks::instance->endParty(parties.front().partyId);
            parties.erase(parties.begin());
        }
        // Zero marks that nothing is pending, which keeps this branch from running again on the
        // next frame and lets `setPartyTime` accept any start.
        partyEnd = 0;
        setPartying(false);
    } else if (partyEnd > 0 && now >= partyStart) {
        showPartyMark(kRunningPicture);
        setPartying(true);
    } else if (partyEnd > 0) {
        showPartyMark(waitingPicture(parties));
    }

    if (HudHooks* hud = partyEnd == 0 ? HudHooks::get() : nullptr) {
        hud->view().setShown("partyMark", false);
    }
}

void SocializeSystem::setPartying(bool now) {
    // The new value is stored before the redraw, because `freshAllMemberPartyIcon` reads it. Calls
    // that change nothing end here, so the timer may call this on each frame.
    if (std::exchange(partying, now) != now) {
        onPartyMapFresh();
        freshAllMemberPartyIcon();
    }
}

bool SocializeSystem::willJoinParty(std::int64_t userId) const {
    // Silence counts as coming: whoever has not refused the first party in the list is expected,
    // and without a party nobody is.
    return !parties.empty() && !contains(parties.front().refuseMembers, userId);
}

int SocializeSystem::DateToChina(std::int64_t seconds, std::string& date, std::string& hourName) {
    const std::time_t time = seconds;
    std::tm local{};
    localtime_r(&time, &local);

    // Only the exact hours 12, 19 and 23 have a name; 20 appends a blank. The hour and the date
    // follow the device's time zone.
    const auto named = std::ranges::find(kPartyHours, local.tm_hour, &PartyHour::hour);
    hourName += named == kPartyHours.end() ? " " : named->name;
    date = fmt::format("{}月{}日", chineseNumeral(local.tm_mon + 1), chineseNumeral(local.tm_mday));
    return local.tm_hour;
}

}  // namespace kyv
