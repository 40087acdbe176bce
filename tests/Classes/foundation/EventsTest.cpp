#include <gmock/gmock.h>

#include "foundation/ui/BaseModel.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::Pair;

void deliver() { EventMgr::getInstance()->processEvent(); }

TEST(Events, WhatAListenerPostsComesInTheSameCallAfterWhatWasWaiting) {
    std::vector<int> heard;
    BaseModel model;
    model.addEvent("count", [&](const Event& event) {
        heard.push_back(event.valueOr(0));
        if (heard.size() == 1) {
            model.sendEvent("count", 3);
        }
    });
    postEvent("count", 1);
    std::thread([] { postEvent("count", 2); }).join();
    EXPECT_TRUE(heard.empty());
    deliver();
    EXPECT_THAT(heard, ElementsAre(1, 2, 3));
}

TEST(Events, AModelHearsTheFramesOfTheCommandsItNamesAndTellsItsViews) {
    std::vector<std::pair<int, std::string>> frames;
    std::vector<int> every;
    int told = 0;
    BaseModel model;
    EventListener::FrameReaders readers;
    for (const int command : {42, 229, 0}) {
        readers[static_cast<WSCommand>(command)] = [&frames, command](const std::string& body) {
            frames.emplace_back(command, body);
        };
    }
    model.bindNetCommandEventCallBack(std::move(readers));
    model.bindEveryNetCommand([&](WSCommand command) { every.push_back(static_cast<int>(command)); });
    model.bindWSCommandEvent(static_cast<WSCommand>(186), [&] { ++told; });
    model.addEvent("RECEIVE_NET_MSG_186", [&] { ++told; });

    for (const char* frame : {"0042 OK", "0229 ", "0042", "ERROR!", "12345678", "0043 OK"}) {
        postEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA, frame);
    }
    model.sendReceiveNetEvent(static_cast<WSCommand>(186));
    deliver();
    EXPECT_THAT(frames, ElementsAre(Pair(42, "OK"), Pair(229, ""), Pair(0, "!")));
    EXPECT_THAT(every, ElementsAre(42, 229, 0, 1234, 43));
    EXPECT_EQ(told, 2);
    const std::vector<WSCommand> heard = EventListener::commandsHeard();
    for (const int command : {0, 42, 186, 229}) {
        EXPECT_THAT(heard, testing::Contains(static_cast<WSCommand>(command)));
    }
}

TEST(Events, AReleasedModelHearsNothingEvenBeforeItIsFreed) {
    int heard = 0;
    Ref<BaseModel> model = BaseModel::create();
    model->addEvent("ping", [&] {
        ++heard;
        model.reset();
    });
    model->addEvent("ping", [&] { ++heard; });
    postEvent("ping");
    postEvent("ping");
    deliver();
    Object::freeReleased();
    postEvent("ping");
    deliver();
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace kyv
