/*
 * Exercises the event queue and the models that subscribe to it. Posting only stores an event;
 * listeners run when deliver() has the shared EventMgr process the queue, so each test posts
 * first, delivers, and then looks at what was heard. The cases cover the order of delivery, how a
 * network frame is split into command and body, what the queue reports about its listeners, and
 * what happens to a model's subscriptions once it is released.
 */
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
        // Posts only on the first event heard. Posting on each one would keep feeding the call
        // that is delivering.
        if (heard.size() == 1) {
            model.sendEvent("count", 3);
        }
    });
    postEvent("count", 1);
    // Joined at once, so 2 is surely queued after 1 although it comes from another thread.
    std::thread([] { postEvent("count", 2); }).join();
    EXPECT_TRUE(heard.empty());
    deliver();
    // 3 was posted while 1 was being handled, yet it waits behind 2 and still arrives within the
    // same deliver().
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
    // Subscribes by plain event name to what bindWSCommandEvent listens for, so one
    // sendReceiveNetEvent(186) raises the count twice.
    model.addEvent("RECEIVE_NET_MSG_186", [&] { ++told; });

    // Four characters give the command, the fifth is skipped and the rest is the body. "ERROR!"
    // therefore reads as command 0 with body "!", and "12345678" as command 1234. "0042" alone has
    // no fifth character and reaches nobody. 1234 and 43 have no reader, so only
    // bindEveryNetCommand reports them.
    for (const char* frame : {"0042 OK", "0229 ", "0042", "ERROR!", "12345678", "0043 OK"}) {
        postEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA, frame);
    }
    model.sendReceiveNetEvent(static_cast<WSCommand>(186));
    deliver();
    EXPECT_THAT(frames, ElementsAre(Pair(42, "OK"), Pair(229, ""), Pair(0, "!")));
    EXPECT_THAT(every, ElementsAre(42, 229, 0, 1234, 43));
    EXPECT_EQ(told, 2);
    const std::vector<WSCommand> heard = EventListener::commandsHeard();
    // Asks only that these are contained, since other models in the process may be listening for
    // more.
    for (const int command : {0, 42, 186, 229}) {
        EXPECT_THAT(heard, testing::Contains(static_cast<WSCommand>(command)));
    }
}

// The queue's own account of who listens, which the lists of commands heard are checked against.
TEST(Events, TheQueueSaysWhoWouldHearWhatNowAndHowTheySubscribed) {
    const auto described = [](std::string_view prefix) {
        std::vector<std::string> found;
        for (const EventMgr::Listener& listener : EventMgr::getInstance()->listeners()) {
            if (listener.event.starts_with(prefix)) {
                found.push_back(fmt::format("{} {} {}", listener.event, listener.who, listener.via));
            }
        }
        return found;
    };
    // The models of a game that ran before this test in the same process listen for good: only this test's count.
    const std::vector<std::string> before = described("");
    const auto listening = [&](std::string_view prefix) {
        std::vector<std::string> found = described(prefix);
        for (const std::string& earlier : before) {
            // Takes away one match for each earlier listener, not all equal ones, so that a second
            // listener with the same description still counts.
            if (const auto at = std::ranges::find(found, earlier); at != found.end()) {
                found.erase(at);
            }
        }
        return found;
    };
    BaseModel model;
    Ref<BaseModel> released = BaseModel::create();
    model.bindNetCommandEventCallBack({{static_cast<WSCommand>(42), [](const std::string&) {}}});
    model.bindEveryNetCommand([](WSCommand) {});
    // A command with a null reader adds no line of its own to the listing expected below.
    model.bindNetCommandEventCallBack({{static_cast<WSCommand>(43), nullptr}});
    model.addEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA, [] {});
    released->bindWSCommandEvent(static_cast<WSCommand>(7), [] {});
    model.bindWSCommandEvent(static_cast<WSCommand>(186), [] {});
    Subscription cancelled = EventMgr::getInstance()->bindEvent("RECEIVE_NET_MSG_5", [](const Event&) {});
    const Subscription raw = EventMgr::getInstance()->bindEvent("RECEIVE_NET_MSG_9", [](const Event&) {});
    cancelled.cancel();
    // Letting go of the last reference must take command 7 off the list at once, without waiting
    // for freeReleased().
    released.reset();

    EXPECT_THAT(listening(GameCustomEvent::UPDATE_NET_COMMAND_DATA),
                ElementsAre("UPDATE_NET_COMMAND_DATA kyv::BaseModel bindNetCommandEventCallBack",
                            "UPDATE_NET_COMMAND_DATA kyv::BaseModel bindEveryNetCommand",
                            "UPDATE_NET_COMMAND_DATA kyv::BaseModel addEvent"));
    EXPECT_THAT(listening("RECEIVE_NET_MSG_"), ElementsAre("RECEIVE_NET_MSG_186 kyv::BaseModel bindWSCommandEvent",
                                                           "RECEIVE_NET_MSG_9 no owner bindEvent"));
}

TEST(Events, AReleasedModelHearsNothingEvenBeforeItIsFreed) {
    int heard = 0;
    Ref<BaseModel> model = BaseModel::create();
    model->addEvent("ping", [&] {
        ++heard;
        // Releases the model from inside its own callback. The second listener and the second
        // "ping" are still due at that moment and must both be dropped, which leaves the count at
        // 1.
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
