/*
 * Plays talks with residents through the talk screen and checks its bubbles, choices, portraits
 * and menus, and what each ending leaves behind. The fixture replaces the tables of residents and
 * scripts with small ones; a test then enters by play(), which runs one script, or talkTo(), which
 * opens a resident's menu. Taps move the script's seq on, and the lines' actions show in
 * talkProgressMap and in the sent frames. Two derived fixtures add a running show, which must go
 * on when its talk ends, and missions to be listed in the talk.
 */
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/npc/Npc.h"
#include "actors/npc/ScriptSystem.h"
#include "actors/player/Player.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "systems/shops/ShopSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "views/townsfolk/NewTalkToNpcView.h"

namespace kyv {
namespace {

using testing::ElementsAre;

constexpr int kResident = 1;
constexpr int kQuiet = 2;

/// Resident 1 with a title for each hundred of favour, and scripts of every kind of line.
class Talk : public Holdings {
protected:
    // The tables are static or belong to singletons, so entries from elsewhere are cleared before
    // the test's own are loaded. The residents are added once their templates exist, and the
    // closing sent() drops the frames of the set-up.
    Talk() {
        Npc::npcTemplateMap.clear();
        ShopSystem::instance->npcShopEntries.clear();
        ScriptSystem::instance->talkProgressMap.clear();
        Npc::loadJson(Json::parse(R"([
            {"npcId": 1, "name": "田婶", "defaultScript": 990, "shopItemList": [8006],
             "npcFavorabilityName": "一-二-三-四-五-六-七-八-九-十"},
            {"npcId": 2, "name": "石伯", "defaultScript": 990},
            {"npcId": 5, "name": "鲁师傅"}, {"npcId": 16, "name": "小满"}, {"npcId": 17, "name": "张屠户"}])"));
        // In a message, side 0 is the player's card and side 1 the NPC; side 2 or speaker 999
        // gives a narration in the middle frame. As the tests below show, action 8 jumps to the
        // line in its data, counted from 0, action 10 stores a talk progress, and action 6 as a
        // choice just lets the talk go on. Entries with autoexec are not listed as choices, so
        // selectCount leaves them out: 991 has three entries and a count of 2.
        ScriptSystem::instance->loadJson(Json::parse(R"([
            {"scriptId": 990, "message": [
                {"side": 0, "chrId": 1, "message": "田婶好。"},
                {"side": 1, "chrId": 1, "message": "来啦。"},
                {"side": 1, "chrId": 0, "message": "坐会儿吧。"}]},
            {"scriptId": 991, "message": [
                {"side": 1, "chrId": 1, "message": "选哪个？", "selectCount": 2, "action": [
                    {"message": "这个", "action": 8, "data": [2]},
                    {"message": "那个", "action": 6},
                    {"autoexec": true, "action": 10, "data": [1, 905]}]},
                {"side": 0, "chrId": 999, "message": "她想了想。"},
                {"side": 2, "message": "村长@都来齐了。", "end": true}]},
            {"scriptId": 992, "message": [
                {"side": 1, "chrId": 1, "message": "一。", "action": [{"autoexec": true, "action": 10, "data": [1, 911]}]},
                {"side": 1, "chrId": 1, "message": "二。", "action": [{"autoexec": true, "action": 10, "data": [2, 912]}]},
                {"side": 1, "chrId": 1, "message": "三？", "selectCount": 1, "action": [{"message": "好", "action": 6}]}]},
            {"scriptId": 993, "message": [
                {"side": 1, "chrId": 1, "message": "一。", "action": [{"autoexec": true, "action": 10, "data": [1, 921]}]},
                {"side": 1, "chrId": 1, "message": "二。", "end": true, "action": [{"autoexec": true, "action": 10, "data": [2, 922]}]},
                {"side": 1, "chrId": 1, "message": "不该到这儿。"}]},
            {"scriptId": 994, "message": [
                {"side": 1, "chrId": 1, "message": "跳。", "action": [{"autoexec": true, "action": 8, "data": [7]}]}]},
            {"scriptId": 995, "message": [
                {"side": 1, "chrId": 1, "message": "今天做点什么？", "selectCount": 5, "action": [
                    {"message": "去田里看看", "action": 6}, {"message": "上镇里转转", "action": 6},
                    {"message": "找村长说说话", "action": 6}, {"message": "给田婶帮忙", "action": 6},
                    {"message": "回家歇着", "action": 6}]}]}])"));
        game().addNewNpc(kResident);
        game().addNewNpc(kQuiet);
        sent();
    }

    // Enters at a script directly, without the resident's menu. If the script is missing, the talk
    // has already closed when this returns, so the result is of no use then.
    NewTalkToNpcView& play(int scriptId) {
        auto& talk = *views().showView<NewTalkToNpcView>(UINAME::NewTalkToNpc);
        talk.loadScript(scriptId);
        waitForTouches();
        return talk;
    }
    // Enters as a meeting with the resident does: the first bubble holds a menu of what can be
    // done with them, and no script line is played yet.
    NewTalkToNpcView& talkTo(int npcId) {
        auto& talk = *views().showView<NewTalkToNpcView>(UINAME::NewTalkToNpc);
        talk.startTalkToNpc(npcId);
        waitForTouches();
        return talk;
    }
    void tapScreen() { tap(Vec2{960, 980}); }
    bool isTalkOpen() { return isOpen(UINAME::NewTalkToNpc); }

    /// The captions in a scroll view, top first.
    static std::vector<std::string> captions(const ui::ScrollView& scroll) {
        // Each row of the list puts a button and then its caption into the scroll view, so the
        // texts are picked out by type. The same layout gives the tests their indexes: the button
        // of row n is child 2 * n.
        std::vector<std::string> texts;
        for (const Ref<Node>& child : scroll.inner().children()) {
            if (const auto* text = dynamic_cast<const ui::Text*>(child.get())) {
                texts.push_back(text->string());
            }
        }
        return texts;
    }
    /// What the player sees of the line's choices: none while their list is hidden.
    std::vector<std::string> lineChoices() {
        return isShowing("scollTop") ? captions(showing<ui::ScrollView>("scollTop")) : std::vector<std::string>{};
    }
    static TalkFrameNode& bubble(const NewTalkToNpcView& talk, std::size_t index) {
        // talkList() runs from the oldest bubble to the newest, and at() throws if the bubble is
        // not there.
        return *talk.talkList().at(index).frame.get();
    }
    static std::string said(const TalkFrameNode& frame) { return frame.findWidget<ui::Text>("script")->string(); }
};

TEST_F(Talk, LinesKeepTwoBubblesAndTheLastTapBringsTheHudBack) {
    NewTalkToNpcView& talk = play(990);
    EXPECT_FALSE(isOpen(UINAME::Main));
    ASSERT_EQ(talk.talkList().size(), 1U);
    EXPECT_TRUE(talk.talkList()[0].playerSide);
    EXPECT_TRUE(isShowing("jumpBtn"));

    tapScreen();
    tapScreen();
    ASSERT_EQ(talk.talkList().size(), 2U) << "the oldest bubble went";
    const TalkFrameNode& older = bubble(talk, 0);
    EXPECT_FALSE(talk.talkList()[0].playerSide);
    EXPECT_FALSE(older.findWidget<Node>("up")->isVisible());
    EXPECT_EQ(older.findWidget<ui::Text>("nameD")->string(), "田婶") << "the speaker 0 line reuses the NPC";
    EXPECT_EQ(older.findWidget<ui::Image>("frameD")->frame()->name, "ui/newTalktoNpc/rightFadeFrame.png");
    // A bubble types one character a frame, so the five characters of this line are complete well
    // within ten frames.
    step(10);
    EXPECT_EQ(said(bubble(talk, 1)), "坐会儿吧。");
    EXPECT_EQ(talk.findWidget<Node>("mainrole")->localOrder(), 1) << "the newer NPC bubble lies over the older";

    tapScreen();
    EXPECT_FALSE(isTalkOpen());
    EXPECT_TRUE(isOpen(UINAME::Main));
}

TEST_F(Talk, ChoicesHoldTheLineUntilOneIsPressed) {
    NewTalkToNpcView& talk = play(991);
    EXPECT_THAT(lineChoices(), ElementsAre("这个", "那个"));
    tap("autoBtn");
    EXPECT_TRUE(talk.autoPlays());
    EXPECT_EQ(showing<ui::Image>("autoBtn").frame()->name, "ui/newTalktoNpc/openAuto.png");
    // Far more than the 190 frames that are enough for auto-play to pass the narration further
    // down, so the wait shows that the choices hold the line.
    step(300);
    tapScreen();
    EXPECT_EQ(talk.script()->seq, 0) << "neither a tap nor auto-play passes a choice";

    tap(*showing<ui::ScrollView>("scollTop").inner().children().at(2));
    EXPECT_EQ(talk.chosenOption(), 1);
    EXPECT_EQ(ScriptSystem::instance->talkProgressMap[1], 905) << "the line's automatic action ran too";
    EXPECT_EQ(sent(), Frames{"0090 1,905"});
    EXPECT_EQ(talk.script()->seq, 1);
    EXPECT_TRUE(isShowing("middleFrame"));
    EXPECT_EQ(textOf("Title"), "旁白");
    EXPECT_EQ(textOf("content"), "她想了想。");
    EXPECT_THAT(lineChoices(), ElementsAre()) << "a narration clears the choices";
    EXPECT_TRUE(talk.talkList().empty());

    step(190);
    EXPECT_EQ(talk.script()->seq, 2) << "auto-play times the next line again";
    // A narration may name its speaker before an @: "村长@都来齐了。" gives the title 村长 and the rest as
    // content. The line before had no @ and got the title 旁白.
    EXPECT_EQ(textOf("Title"), "村长");
    EXPECT_EQ(textOf("content"), "都来齐了。");
    tapScreen();
    EXPECT_FALSE(isTalkOpen()) << "an end line closes the talk";
}

TEST_F(Talk, TheFirstChoiceJumps) {
    NewTalkToNpcView& talk = play(991);
    tap(*showing<ui::ScrollView>("scollTop").inner().children().at(0));
    EXPECT_EQ(talk.chosenOption(), 0);
    EXPECT_EQ(talk.script()->seq, 2) << "the jump to line 2";
}

TEST_F(Talk, SkipRunsEveryPassedLineAndStopsAtChoices) {
    NewTalkToNpcView& talk = play(992);
    tap("jumpBtn");
    EXPECT_EQ(talk.script()->seq, 2);
    EXPECT_THAT(lineChoices(), ElementsAre("好"));
    EXPECT_EQ(sent(), (Frames{"0090 1,911", "0090 2,912"}));
    tap("jumpBtn");
    EXPECT_EQ(talk.script()->seq, 2) << "skip does nothing on a line with choices";
}

TEST_F(Talk, SkipHonoursTheEndLine) {
    play(993);
    tap("jumpBtn");
    EXPECT_FALSE(isTalkOpen());
    // Unlike the exact list in the test before, this match lets other frames stand beside the two.
    EXPECT_THAT(sent(), testing::IsSupersetOf({"0090 1,921", "0090 2,922"}));
    EXPECT_EQ(ScriptSystem::instance->talkProgressMap[2], 922) << "the end line's own actions ran, and no further";
    EXPECT_TRUE(isOpen(UINAME::Main));
}

TEST_F(Talk, AJumpOutsideTheScriptEndsTheTalk) {
    expectLog("jumps to line 7");
    play(994);
    tapScreen();
    EXPECT_EQ(logCount("talk script 994 jumps to line 7"), 1);
    EXPECT_FALSE(isTalkOpen());
}

TEST_F(Talk, AScriptThatIsNotThereEndsAtOnce) {
    expectLog("no talk script 777000");
    // The screen is already showing when the script turns out to be missing, so it has to close
    // itself and bring the main view back without a tap.
    play(777000);
    EXPECT_FALSE(isTalkOpen());
    EXPECT_TRUE(isOpen(UINAME::Main));
}

TEST_F(Talk, PortraitsComeOnceAndTheirPicturesGoWithTheScreen) {
    NewTalkToNpcView& talk = play(990);
    tapScreen();
    auto& spine = showing("spine");
    ASSERT_EQ(spine.children().size(), 2U);
    const auto* card = dynamic_cast<const Skeleton*>(spine.children()[0].get());
    const auto* npc = dynamic_cast<const Skeleton*>(spine.children()[1].get());
    ASSERT_TRUE(card && npc);
    // The portraits need time to reach their places, so their positions are read after 30 frames.
    // For the card, y is -250 - 1.8 * 200 = -610.
    step(30);
    EXPECT_EQ(card->position(), (Vec2{100, -610}))
        << "-250, less 1.8 times the 200 that the card stands above its origin";
    EXPECT_EQ(npc->position().x, 1060);
    EXPECT_EQ(card->color(), (Color{186, 186, 186}));
    EXPECT_EQ(npc->color(), (Color{255, 255, 255}));
    tapScreen();
    EXPECT_EQ(spine.children().size(), 2U) << "the NPC's portrait is reused";
    static_cast<void>(talk);
}

TEST_F(Talk, TheFavourBadgeStopsAt500AndTitlesFollowTheHundreds) {
    struct Case {
        int favor;
        std::string number;
        std::string picture;
        std::string title;
    };
    // The number stops at 500, and the picture is the shown hundreds plus 1: 499 gives Favor_5,
    // and both 500 and 1000 give Favor_6. The title goes on to 1000 and is taken from the names
    // split at "-": 499 has four full hundreds and gets the fourth name, 1000 the tenth. Below 100
    // the fixed title 初始好友 stands in.
    const Case cases[] = {
        {99, "99", "ui/newTalktoNpc/Favor_1.png", "初始好友"}, {100, "100", "ui/newTalktoNpc/Favor_2.png", "一"},
        {499, "499", "ui/newTalktoNpc/Favor_5.png", "四"},     {500, "500", "ui/newTalktoNpc/Favor_6.png", "五"},
        {1000, "500", "ui/newTalktoNpc/Favor_6.png", "十"},
    };
    NewTalkToNpcView& talk = play(990);
    for (const Case& each : cases) {
        game().getNpcById(kResident)->favor = each.favor;
        talk.setNpcFavorData(kResident);
        EXPECT_EQ(textOf("favorT"), each.number) << each.favor;
        EXPECT_EQ(showing<ui::Image>("favor").frame()->name, each.picture) << each.favor;
        const Node& nameBg = showing("nameBg");
        ASSERT_EQ(nameBg.children().size(), 1U) << "one title at a time";
        EXPECT_EQ(dynamic_cast<const PLabel&>(*nameBg.children()[0]).getString(), each.title) << each.favor;
    }
    // There is no resident 0, and the badge is hidden instead of keeping the last resident's
    // number.
    talk.setNpcFavorData(0);
    EXPECT_FALSE(isShowing("favor"));
}

TEST_F(Talk, ABubbleTypesACharacterAFrameAndCutsLongLines) {
    const Ref<TalkFrameNode> frame = TalkFrameNode::create();
    ASSERT_TRUE(frame);
    frame->upNode(ScriptMessage{.side = 1, .chrId = 1, .message = "你好"});
    EXPECT_EQ(frame->findWidget<ui::Text>("name")->string(), "田婶");
    frame->update(0);
    EXPECT_EQ(said(*frame), "你");
    frame->update(0);
    EXPECT_EQ(said(*frame), "你好");
    EXPECT_TRUE(frame->isTyping());
    // Typing ends on the update that finds nothing left, so two characters take three updates. A
    // loop has to wait for isTyping() and not for the full text.
    frame->update(0);
    EXPECT_FALSE(frame->isTyping());

    std::string longLine;
    for (int i = 0; i < 90; ++i) {
        longLine += "好";
    }
    frame->upNode(ScriptMessage{.side = 0, .chrId = 0, .message = longLine});
    // Ninety characters of 3 bytes make 270 bytes, and 85 of them, 255 bytes, are kept.
    EXPECT_EQ(frame->pendingText().size(), 255U);
    EXPECT_EQ(frame->findWidget<ui::Text>("name")->string(), "田婶") << "a card line without a speaker keeps the name";
    // One byte more makes the text 271 bytes long. The cut must still fall between characters,
    // since a split one would not be valid UTF-8.
    frame->upNode(ScriptMessage{.message = longLine + "a"});
    EXPECT_EQ(frame->pendingText().size(), 255U) << "cut at a whole character";
}

TEST_F(Talk, AnEarlierLineStaysInsideItsSmallerBubble) {
    // The longest line that a bubble keeps: 255 bytes, 85 characters.
    std::string widest;
    for (int i = 0; i < 85; ++i) {
        widest += "好";
    }
    for (const std::string& line :
         {std::string("来啦。"), std::string("你就是新来的姑娘吧？柳村长让我等你。"),
          std::string("镇口的驿站有四间客房，按天租给还没有住处的伙伴，每间每天四十文。"), widest}) {
        const Ref<TalkFrameNode> frame = TalkFrameNode::create();
        frame->upNode(ScriptMessage{.side = 1, .chrId = 1, .message = line});
        // The text must be typed out first, because the bubble is turned into an earlier one next
        // and is then compared with the whole line.
        while (frame->isTyping()) {
            frame->update(0);
        }
        frame->loadFrame(true);
        const auto& earlier = *frame->findWidget<ui::Text>("scriptD");
        EXPECT_EQ(earlier.string(), line);
        const Rect bubble = frame->findWidget<ui::Image>("frameD")->worldBox();
        // The bubble's body stands above its tail, 30 high, inside a border of 4; the words keep 8 from it.
        const Rect body{bubble.x + 12, bubble.y + 40, bubble.width - 24, bubble.height - 52};
        // The words fill their widget from the top, so their box is measured down from maxY() by
        // the height of the text itself. The widget's own box may be larger than the words and
        // would say nothing about them.
        const Rect said{earlier.worldBox().x, earlier.worldBox().maxY() - earlier.textSize().height,
                        earlier.textSize().width, earlier.textSize().height};
        // The union of two boxes equals the first just when the second lies inside it, so this one
        // comparison checks all four sides.
        EXPECT_EQ(body.united(said), body) << line.size() << " bytes: " << said << " in " << body;
        EXPECT_GE(earlier.style().fontSize, 16) << "still readable";
    }
}

TEST_F(Talk, AMenuScrollsFromFourChoices) {
    const Ref<TalkFrameNode> frame = TalkFrameNode::create();
    ASSERT_TRUE(frame);
    const auto& scroll = *frame->findWidget<ui::ScrollView>("scroll");
    const float designed = scroll.innerSize().height;
    // Up to three choices keep the designed height and hide the arrows. From four on, the inner
    // height is 65 a choice: 4 * 65 = 260 and 6 * 65 = 390.
    for (const auto& [count, height, arrows] :
         {std::tuple{3, designed, false}, std::tuple{4, 260.f, true}, std::tuple{6, 390.f, true}}) {
        frame->initData(std::vector<btnItem>(count, btnItem{"选", btnItem::Close}), kResident);
        EXPECT_EQ(scroll.innerSize().height, height) << count;
        EXPECT_EQ(frame->findWidget<Node>("upBtn")->isVisible(), arrows) << count;
        EXPECT_EQ(frame->findWidget<ui::Text>("script")->string(), "我该怎么选择呢?");
    }
}

TEST_F(Talk, AChoiceOfFiveShowsThreeAndScrollsToTheRest) {
    play(995);
    EXPECT_EQ(lineChoices(),
              (std::vector<std::string>{"去田里看看", "上镇里转转", "找村长说说话", "给田婶帮忙", "回家歇着"}));
    snapshot("five-choices");
    auto& list = showing<ui::ScrollView>("scollTop");
    // The captions above are read from the list's children, which hold all five whether in view or
    // not. Being reachable is a matter of position, so the list is scrolled and the centre of the
    // last caption must then lie inside the visible box.
    list.scrollToBottom();
    step();
    const auto* last = dynamic_cast<const ui::Text*>(list.inner().children().back().get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->string(), "回家歇着");
    const Rect shown{list.toWorld({}), list.size()};
    EXPECT_TRUE(shown.contains(last->toWorld(Vec2{last->size().width / 2, last->size().height / 2})));
    snapshot("five-choices-scrolled");
}

TEST_F(Talk, ATalkOpenWhenTheProgramEndsOutlivesTheGame) {
    // The scene lets the game go before the interface's layer, and the talk's screen with it.
    Ref<Node> talk = &talkTo(kResident);
    views().hideView(UINAME::NewTalkToNpc);
    step(1);
    ASSERT_EQ(talk->parent(), nullptr);
    MainGame* const running = MainGame::instance;
    // The order matters: the instance must be null before the last Ref goes and freeReleased()
    // destroys the screen. It is put back afterwards, so that the rest of the test finds the game
    // again.
    MainGame::instance = nullptr;
    talk = nullptr;
    Object::freeReleased();
    MainGame::instance = running;
    // Destroying the screen normally lets the resident walk again, as the next test shows. Here it
    // found no game to ask, so the flag stays set.
    EXPECT_TRUE(game().getNpcById(kResident)->halted) << "the game that went was not told";
}

TEST_F(Talk, TheFirstFrameOffersTradeOnlyWhereThereIsAShop) {
    // One empty entry is enough for the menu to offer trade.
    ShopSystem::instance->npcShopEntries[kResident].push_back({});
    NewTalkToNpcView& talk = talkTo(kResident);
    EXPECT_TRUE(game().getNpcById(kResident)->halted);
    EXPECT_FALSE(isShowing("autoBtn"));
    EXPECT_EQ(captions(*bubble(talk, 0).findWidget<ui::ScrollView>("scroll")),
              (std::vector<std::string>{"交易", "聊天", "没事儿"}));
    views().hideView(UINAME::NewTalkToNpc);
    // The resident is released when the screen goes, not when it is hidden, so a frame has to pass
    // before the flag is read.
    step(1);
    EXPECT_FALSE(game().getNpcById(kResident)->halted) << "the NPC walks again once the talk is gone";

    NewTalkToNpcView& quiet = talkTo(kQuiet);
    EXPECT_EQ(captions(*bubble(quiet, 0).findWidget<ui::ScrollView>("scroll")),
              (std::vector<std::string>{"聊天", "没事儿"}));
    // Replaces the entries of the first bubble by those of the chat. A resident with a mission to
    // offer would have one more entry at the front, 进入任务.
    quiet.reloadBtn();
    EXPECT_EQ(captions(*bubble(quiet, 0).findWidget<ui::ScrollView>("scroll")),
              (std::vector<std::string>{"闲聊几句", "还是没事儿"}))
        << "no mission to offer";
}

TEST_F(Talk, WorkAndTradeComeFirstAndTheWorkshopOpensOverTheTalk) {
    struct Case {
        int npcId;
        std::vector<std::string> entries;
    };
    // These three residents have no shop entries here, yet each gets a first entry of its own,
    // chosen by the id.
    const Case cases[] = {
        {5, {"委托锻造", "聊天", "没事儿"}},
        {16, {"交易动物", "聊天", "没事儿"}},
        {17, {"兑换肉类", "聊天", "没事儿"}},
    };
    for (const Case& each : cases) {
        game().addNewNpc(each.npcId);
        NewTalkToNpcView& talk = talkTo(each.npcId);
        EXPECT_EQ(captions(*bubble(talk, 0).findWidget<ui::ScrollView>("scroll")), each.entries) << each.npcId;
        views().hideView(UINAME::NewTalkToNpc);
        step(1);
    }

    NewTalkToNpcView& butcher = talkTo(17);
    // Child 0 is the button of the first entry, the exchange of meat. Pressing it rebuilds the
    // menu in the same bubble, so the bubble is looked up again for the check.
    tap(*bubble(butcher, 0).findWidget<ui::ScrollView>("scroll")->inner().children().at(0));
    EXPECT_EQ(captions(*bubble(butcher, 0).findWidget<ui::ScrollView>("scroll")),
              (std::vector<std::string>{"还是没事儿"}))
        << "the meat list leaves one way out";
    views().hideView(UINAME::NewTalkToNpc);
    step(1);

    NewTalkToNpcView& smith = talkTo(5);
    tap(*bubble(smith, 0).findWidget<ui::ScrollView>("scroll")->inner().children().at(0));
    EXPECT_TRUE(isOpen(UINAME::NpcCraft));
    EXPECT_TRUE(isTalkOpen()) << "the talk waits under the workshop";
}

/// Documents that open a talk: 60, a favour document of mission 77, then reports where the avatar stands; 61 plays
/// when mission 78 starts.
class TalkInAShow : public Talk {
protected:
    static constexpr int kFavourDocument = 60;
    static constexpr int kMissionDocument = 61;

    TalkInAShow() : player_(make<Player>()) {
        player_->init();
        ScriptSystem::instance->loadJson(Json::parse(R"([
            {"scriptId": 995, "message": [{"side": 1, "chrId": 1, "message": "挑一个？", "selectCount": 3, "action": [
                {"message": "甲", "action": 6}, {"message": "乙", "action": 6}, {"message": "丙", "action": 6}]}]}])"));
        sent();
    }
    // The show manager is a singleton and would carry its documents into the next test.
    // Player::instance is cleared here because player_ is released after this body and would leave
    // the pointer dangling.
    ~TalkInAShow() override {
        shows().clean();
        Player::instance = nullptr;
    }
    static MovieShowMgr& shows() { return *MovieShowMgr::getInstance(); }

    /// Starts the document with its talk of that script; the talk screen comes through the queue of views.
    void playInShow(int docId, int scriptId) {
        // Both documents play the given script, and startDocShow() picks the one to run. The
        // doubled braces are fmt's way to write a single one. In the content, step 5 opens the
        // talk and step 18, present just in the favour document, is the report that follows it.
        shows().initRunDocData(Json::parse(fmt::format(R"([
            {{"_id": {}, "triggerType": 5, "npcId": 1, "missionId": 77, "content": [[5, {}], [18]]}},
            {{"_id": {}, "triggerType": 1, "missionId": 78, "content": [[5, {}]]}}])",
                                                       kFavourDocument, scriptId, kMissionDocument, scriptId)));
        shows().startDocShow(docId);
        views().processQueue();
        waitForTouches();
    }
    void pressChoice(int index) { tap(*showing<ui::ScrollView>("scollTop").inner().children().at(2 * index)); }

private:
    Ref<Player> player_;
};

TEST_F(TalkInAShow, EveryEndingHandsBackToTheShowAndAFavourAnswerIsSent) {
    struct Case {
        std::string_view how;
        int docId;
        int scriptId;
        std::function<void()> play;
        Frames frames;
    };
    // The frames come in the order of the show: first the actions of the talk's lines, then the
    // report of step 18, and last the answer. "0379 77,2" holds the mission and the index of the
    // option, so the third choice gives 2. Without a choice there is no answer to send, and the
    // document that is not a favour's sends nothing.
    const Case cases[] = {
        {"an end line after a choice",
         kFavourDocument,
         991,
         [this] {
             pressChoice(1);
             tapScreen();
             tapScreen();
         },
         {"0090 1,905", "0246 0,1000,1000,1", "0001 1000,1000", "0379 77,1"}},
        {"a choice on the last line",
         kFavourDocument,
         995,
         [this] { pressChoice(2); },
         {"0246 0,1000,1000,1", "0001 1000,1000", "0379 77,2"}},
        {"the last line without a choice",
         kFavourDocument,
         990,
         [this] {
             for (int line = 0; line < 3; ++line) {
                 tapScreen();
             }
         },
         {"0246 0,1000,1000,1", "0001 1000,1000"}},
        {"a choice in a document that is not a favour's", kMissionDocument, 995, [this] { pressChoice(2); }, {}},
    };
    for (const Case& each : cases) {
        playInShow(each.docId, each.scriptId);
        ASSERT_TRUE(isTalkOpen()) << each.how;
        // In a show the talk has no skip button, unlike a talk opened by play().
        EXPECT_FALSE(isShowing("jumpBtn")) << each.how;
        ASSERT_EQ(shows().getCurShowId(), 10) << each.how;
        each.play();
        EXPECT_FALSE(isTalkOpen()) << each.how;
        EXPECT_EQ(shows().getCurShowId(), 0) << each.how << ": the show went on past its talk, to its end";
        EXPECT_EQ(sent(), each.frames) << each.how;
    }
}

TEST_F(TalkInAShow, ATalkWithoutItsScriptEndsTheShowsStepAtOnce) {
    expectLog("no talk script 777000");
    playInShow(kFavourDocument, 777000);
    EXPECT_FALSE(isTalkOpen());
    // The talk is a step that the show waits for. If the missing script closed the screen without
    // reporting back, the id would stay at 10.
    EXPECT_EQ(shows().getCurShowId(), 0);
}

/// Resident 1 offers two missions and has two under way, of which one is done.
class TalkMissions : public Talk {
protected:
    TalkMissions() {
        test::loadMissions(R"([
            {"missionId": 31, "title": "甲", "npcId": 1, "targetNPCId": 1, "triggerScript": 950, "level": 1},
            {"missionId": 32, "title": "乙", "npcId": 1, "targetNPCId": 1, "triggerScript": 950, "level": 1},
            {"missionId": 33, "title": "丙", "finishTarget": 1, "finishScript": 951, "level": 1,
             "objectives": [{"completeType": 38, "data": 1, "amount": 1}]},
            {"missionId": 34, "title": "丁", "finishTarget": 1, "finishScript": 951, "level": 1,
             "objectives": [{"completeType": 38, "data": 1, "amount": 5}]}])");
        ScriptSystem::instance->loadJson(Json::parse(R"([
            {"scriptId": 950, "message": [{"side": 1, "chrId": 1, "message": "帮个忙？", "action": [
                {"autoexec": true, "action": 1, "data": [31]}]}]},
            {"scriptId": 951, "message": [{"side": 1, "chrId": 1, "message": "多谢。"}]}])"));
        game().townLevel = 1;
        MissionSystem& missions = *MissionSystem::instance;
        // Both missions need the same kind of objective, 33 once and 34 five times. One count for
        // objective 0 of mission 33 therefore completes it, while 34 stays under way. Missions 31
        // and 32 are not started and remain as offers.
        missions.forceMissionStart(33);
        missions.forceMissionStart(34);
        missions.forceCompleteObjective(33, 0, 1);
        sent();
    }
};

TEST_F(TalkMissions, TheListMarksWhatIsUnderWayAndScrollsPastTwoRows) {
    NewTalkToNpcView& talk = talkTo(kResident);
    talk.reloadBtn();
    EXPECT_EQ(captions(*bubble(talk, 0).findWidget<ui::ScrollView>("scroll")).front(), "进入任务");
    int guided = 0;
    talk.setGuideButtonCallBack([&guided] { guided += 1; });
    talk.missionButtonListBuild();
    // Finished missions come first, then those under way, then the offers. A row is 78 high, so
    // four make 312.
    EXPECT_THAT(lineChoices(), ElementsAre("[待领取]丙", "[进行中]丁", "甲", "乙"));
    EXPECT_EQ(showing<ui::ScrollView>("scollTop").innerSize().height, 4 * 78);
    EXPECT_TRUE(talk.isListedOngoing(33));
    EXPECT_FALSE(talk.isListedOngoing(31));
    ASSERT_NE(talk.firstMissionButton(), nullptr);

    // Child 4 is the button of the third row, mission 31, the first of the offers. The guide's
    // callback runs on this press and not again when the talk goes on, so the count is still 1 at
    // the end.
    tap(*showing<ui::ScrollView>("scollTop").inner().children().at(4));
    EXPECT_EQ(guided, 1);
    EXPECT_EQ(talk.chosenMission(), 31);
    EXPECT_EQ(talk.script()->scriptId, 950);
    // Script 950 has a single line, whose automatic action starts the mission as the tap leaves
    // it, and the talk closes after it.
    tapScreen();
    EXPECT_TRUE(MissionSystem::instance->isInOngoingList(31)) << "the offer's start ran with the chosen mission";
    EXPECT_FALSE(isTalkOpen());
    EXPECT_EQ(guided, 1);
}

TEST_F(TalkMissions, TheLastOfFourRowsIsReachedByScrolling) {
    NewTalkToNpcView& talk = talkTo(kResident);
    talk.missionButtonListBuild();
    auto& list = showing<ui::ScrollView>("scollTop");
    ASSERT_LT(list.size().height, list.innerSize().height) << "four rows do not fit";
    ui::Widget& last = dynamic_cast<ui::Widget&>(*list.inner().children().at(6));
    EXPECT_FALSE(last.hitTest(screenCenter(last))) << "the fourth row starts out of view";

    const Vec2 middle = screenCenter(list);
    // An upward drag brings the lower rows into view. It is as long as the whole content and so
    // longer than the list can scroll, which leaves it at its end whatever the visible height is.
    drag(middle, middle + Vec2{0, list.innerSize().height});
    ASSERT_TRUE(last.hitTest(screenCenter(last)));
    tap(last);
    // The fourth row is mission 32. The drag itself must not have pressed a row on its way, or
    // another mission would be chosen.
    EXPECT_EQ(talk.chosenMission(), 32);
}

}  // namespace
}  // namespace kyv
