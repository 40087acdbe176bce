/*
 * Counts a plant's growth in ms of watered time. water starts a spell, the caller keeps
 * sinceWatered current, and advance turns the spell into growth once it passes the threshold of
 * the stage; replayRain does this for rain in the player's absence.
 */
#include "world/objects/farming/CropGrowth.h"

#include <algorithm>
#include <utility>

#include "actors/weather/WeatherCalendar.h"

namespace kyv {

void CropGrowth::water(int64_t time) {
    watered = true;
    wateredAt = time;
}

void CropGrowth::dry() {
    watered = false;
    sinceWatered = 0;
}

bool CropGrowth::advance(bool besideWaterwheel) {
    const int before = stage;
    while (!isRipe() && stage >= 0 && stage < std::ssize(thresholds) && growth + sinceWatered > thresholds[stage]) {
        // The sum of growth and sinceWatered stays the same. With thresholds 100 and 200, growth 0
        // and 250 ms of water, the first pass leaves stage 1, growth 100 and 150 ms; only beside a
        // waterwheel does a second reach stage 2. dry then drops the rest.
        sinceWatered += growth - thresholds[stage];
        growth = thresholds[stage++];
        if (!besideWaterwheel) {
            break;
        }
    }
    if (stage == before) {
        return false;
    }
    dry();
    return true;
}

void CropGrowth::regrow() {
    stage = std::max(stage - 1, 0);
    // Growth returns to the threshold at which this stage was entered, so only the last stretch
    // has to be grown again.
    growth = stage >= 1 && stage <= std::ssize(thresholds) ? thresholds[stage - 1] : 0;
    dry();
}

bool CropGrowth::replayRain(int64_t sowTime, int64_t now, const RainHistory& history) {
    const int count = static_cast<int>(thresholds.size());
    // A stage outside the list ends here, which keeps the threshold lookups below in range.
    if (isRipe() || stage < 0 || stage >= count || history.anchor <= 0 || history.anchorIsToday) {
        return false;
    }
    const int64_t today = startOfDay(now);
    const bool wasWatered = wateredAt != 0;
    const int64_t since = wasWatered ? wateredAt : sowTime;
    int64_t runsOut = wasWatered ? wateredAt + thresholds[std::min(stage + 1, count - 1)] - growth : 0;

    int64_t day = startOfDay(since);
    int64_t offset = 0;
    if (since > history.anchor && day != startOfDay(history.anchor)) {
        offset = (wasWatered ? runsOut : sowTime) - day;
    } else if (day == today) {
        return false;
    } else {
        day = startOfDay(history.anchor) + kDayMillis;
    }

    // Rain that earns no new stage changes nothing, so a login never costs growth.
    const auto credit = [&](int64_t from, int64_t until) {
        const int64_t span = std::max<int64_t>(until - (runsOut > from ? runsOut : from + offset), 0);
        // Searches downwards for the highest stage the rain reaches: with thresholds 100, 200 and
        // 300, lastStage 3, growth 0 and a span of 250, passed ends at 1, which gives stage 2 and
        // growth 200.
        int passed = std::min(count, lastStage) - 1;
        while (passed >= stage && thresholds[passed] > growth + span) {
            --passed;
        }
        if (passed < stage) {
            return;
        }
        stage = passed + 1;
        growth = thresholds[passed];
        if (isRipe()) {
            wateredAt = 0;
            dry();
            return;
        }
        wateredAt = (wasWatered ? wateredAt : std::max(sowTime, today)) + span - growth;
        runsOut = wateredAt + thresholds[std::min(stage, count - 1)];
        // Capped so that sinceWatered below cannot be negative.
        wateredAt = std::min(wateredAt, now);
    };

    for (; day < today; day += kDayMillis) {
        if (history.rainedOn(day)) {
            credit(day, day + kDayMillis);
            return false;
        }
    }
    if (history.rainingNow) {
        credit(today, now);
    }
    if (runsOut <= now || isRipe()) {
        return false;
    }
    watered = true;
    sinceWatered = now - wateredAt;
    return true;
}

}  // namespace kyv
