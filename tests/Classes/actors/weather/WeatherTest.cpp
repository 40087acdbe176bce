/*
 * Drives the process-wide weather controller through server answers and simulated time, and checks
 * when it asks again and what it draws. An answer carries a season, a weather and the moment that
 * weather ends. The controller hands the weather to its Weather object, which fills the layer
 * given to it here. Both need their own update in each frame.
 */
#include "actors/weather/Weather.h"

#include "actors/weather/WeatherController.h"
#include "foundation/Utilities.h"
#include "tests/Classes/world/objects/MapObjects.h"

namespace test {
namespace {

class Sky : public MapObjects {
protected:
    Sky() : controller(*WeatherController::getInstance()), layer(scene().add<Node>()) {
        layer.setSize({3840, 2160});
        controller.getWeather()->setContainer(&layer);
        // As a game asks once its map is ready: the weather lives as long as the process, and an earlier game there
        // may have heard of a weather that lasts beyond this test.
        controller.checkWeather();
    }

    void frame(float dt) override {
        controller.update(dt);
        controller.getWeather()->update(dt);
        MapObjects::frame(dt);
    }

    void answer(int weather, int season, std::int64_t lasts) {
        // The end goes out as an absolute time in milliseconds, so a negative duration makes a
        // weather that is already over. Doubled braces are fmt's escape for single ones.
        receive(fmt::format(R"(0256 {{"currentSeason":{},"weather":{{"weather":{},"time":{}}}}})", season, weather,
                            currentTimeMillis() + lasts));
    }

    WeatherController& controller;
    Node& layer;
};

TEST_F(Sky, TheWeatherIsAskedForEveryThreeSecondsAndThenWhenItRunsOut) {
    runFor(7);
    // The constructor's request and those after 3 and 6 seconds make three.
    EXPECT_EQ(sent(), Frames(3, "0256 "));
    receive("0256 ERROR");
    answer(WeatherType::Clear, 2, 10'000);
    EXPECT_EQ(game().season, 2);
    runFor(9.9f);
    EXPECT_EQ(sent().size(), 0u);
    runFor(0.2f);
    EXPECT_EQ(sent().size(), 1u);
    // A weather that is already over does not cause an immediate request; the three-second wait
    // still applies.
    answer(WeatherType::Clear, 2, -1);
    runFor(2.9f);
    EXPECT_EQ(sent().size(), 0u);
}

TEST_F(Sky, RainReusesItsLinesAndSnowIsThereAtOnce) {
    answer(WeatherType::Rain, 0, 600'000);
    runFor(4);
    // Counted once the rain has had 4 seconds to build up. If lines were made anew instead of
    // reused, 10 more seconds would add far more than 30 objects.
    const std::size_t objects = Object::liveCount();
    runFor(10);
    EXPECT_GT(layer.children().size(), 60u);
    EXPECT_LT(Object::liveCount(), objects + 30);

    const Ref<Node> line = layer.children().back();
    const Vec2 before = line->position();
    controller.getWeather()->fixParticlePos({10, -5});
    // Particles move against the given offset: (10, -5) shifts the line by (-10, 5).
    EXPECT_EQ(line->position(), before + Vec2(-10, 5));

    answer(WeatherType::Clear, 0, 600'000);
    // No frame runs between the answer and this check, so the old particles must go while the
    // answer is handled; the snow below must appear in the same way.
    EXPECT_TRUE(layer.children().empty());
    answer(WeatherType::Snow, 3, 600'000);
    EXPECT_GT(layer.children().size(), 150u);
    answer(WeatherType::Wind, 1, 600'000);
    step();
    EXPECT_EQ(layer.children().size(), 1u);
    EXPECT_THAT(controller.getWeather()->getWindRes(), testing::HasSubstr("Grape_leaves"));
}

}  // namespace
}  // namespace test
