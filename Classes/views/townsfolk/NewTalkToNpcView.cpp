/*
 * Runs the talk screen, which either plays a script line by line or shows an NPC's menus. Every
 * script enters through play, which rewinds it; continueScript then draws the current line, and
 * goNext, actionButtonCallback or skip runs the line's actions and moves on. Actions can end the
 * talk or start another script, so each of these steps stops when runAction says so. The position
 * lives in the ScriptEntry itself, which is looked up again by scriptId_ whenever it is needed.
 * Endings pass through endTalk, which hands back to the HUD or to a running cut-scene.
 */
#include "views/townsfolk/NewTalkToNpcView.h"

#include "actors/animals/UnconsciousAnimalDataProvider.h"
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/npc/Npc.h"
#include "actors/npc/ScriptSystem.h"
#include "core/MainGame.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SpinePosDataProvider.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/shops/ShopSystem.h"
#include "views/townsfolk/FriendShowView.h"

namespace kyv {
namespace {

// The card shown for the player when no current card is known.
constexpr int kFirstCard = 1;
constexpr Color kSpeaking{255, 255, 255};
constexpr Color kListening{186, 186, 186};
constexpr Vec2 kTopMiddle{0.5f, 1};
constexpr float kRowFontSize = 26;
constexpr int kLetterboxHeight = 143;
constexpr float kLetterboxSeconds = 0.5f;
constexpr int kDimOpacity = 178;
constexpr float kDimScale = 1.3f;
constexpr float kAsideSeconds = 0.2f;
constexpr Vec2 kPlayerAside{-100, -200};
constexpr Vec2 kNpcAside{200, -200};
constexpr Vec2 kFirstFrameAt{-100, 0};
constexpr int kFavorStep = 100;
constexpr int kFavorShown = 500;
constexpr int kTopFavorPicture = 6;
constexpr Vec2 kTitleAt{20, 74};
constexpr float kTitleFontSize = 24;
constexpr float kTitleWidth = 42;
constexpr float kTitleSpacing = -5;

/// Where a portrait enters and where it stands, by side.
struct PortraitPlace {
    std::string_view stem;
    SpineType kind;
    float fromX;
    float toX;
    // The height before the record's anchor, scaled, is taken off in loadPortrait.
    float baseY;
};
constexpr PortraitPlace kCardPlace{"spine/card/spine_card_{}", SpineType::Card, -450, 100, -250};
constexpr PortraitPlace kNpcPlace{"spine/npc/spine_npc_{}", SpineType::Npc, 1470, 1060, -200};
constexpr float kPortraitScale = 1.8f;
constexpr float kPortraitSeconds = 0.3f;
constexpr int kPortraitAnchor = 1;

UIViewMgr& views() { return *UIViewMgr::getInstance(); }
MissionSystem& missions() { return *MissionSystem::getInstance(); }

// An action without autoexec waits for its button; the others run when the talk leaves their line.
bool isChoice(const ScriptAction& action) { return !action.autoexec; }

bool offersOngoing(const Mission& mission) {
    return mission.finishScript != 0 && missions().isInOngoingList(mission.missionId);
}
// A mission that starts by itself is not offered here, nor is one without a trigger script to
// play.
bool offersStart(const Mission& mission) {
    return !mission.autoStart && mission.triggerScript != 0 && missions().isInLeftList(mission.missionId);
}

/// The first frame's entries: the NPC's work and trade, then the chat and the way out.
std::vector<btnItem> firstChoices(int npcId) {
    static const std::map<int, std::string_view> kWorkshops{
        {5, "委托锻造"}, {7, "经验石合成"}, {13, "书籍制成"}, {14, "衣服制作"}};
    constexpr int kButcher = 17;
    constexpr std::array kAnimalSellers{15, 16};
    std::vector<btnItem> choices;
    if (const auto* caption = findValue(kWorkshops, npcId)) {
        choices.push_back({std::string(*caption), btnItem::Workshop});
    }
    if (npcId == kButcher) {
        choices.push_back({"兑换肉类", btnItem::Meat});
    }
    if (std::ranges::find(kAnimalSellers, npcId) != kAnimalSellers.end()) {
        choices.push_back({"交易动物", btnItem::AnimalShop});
    }
    // A shop entry that exists but holds nothing gives no trade button.
    if (const auto* shop = findValue(ShopSystem::instance->npcShopEntries, npcId); shop && !shop->empty()) {
        choices.push_back({"交易", btnItem::Shop});
    }
    choices.push_back({"聊天", btnItem::Chat});
    choices.push_back({"没事儿", btnItem::Close});
    return choices;
}

/// The friendship show of the NPC, over the talk.
void openFriendShow(int npcId) {
    if (auto* show = UIViewMgr::getInstance()->showView<FriendShowView>(UINAME::FriendShow)) {
        show->initData(npcId);
    }
}

}  // namespace

Ref<NewTalkToNpcView> NewTalkToNpcView::create() {
    return createView<NewTalkToNpcView>("game/scene/NewTalkToNpcView.csb", {"plist/newTalkToNpc.plist"});
}

NewTalkToNpcView::~NewTalkToNpcView() {
    unscheduleUpdate();
    // The portraits are large and seldom seen: their pictures go with the screen.
    for (const Portraits* portraits : {&rolePortraits_, &npcPortraits_}) {
        for (const auto& [id, portrait] : *portraits) {
            for (const std::string& sheet : portrait.sheets) {
                frames::dropSheet(sheet);
            }
        }
    }
    // At the program's end the scene lets the game go before the interface's layer, and the resident with it.
    if (talkNpc_ != 0 && MainGame::instance) {
        if (Npc* npc = MainGame::instance->getNpcById(talkNpc_)) {
            npc->halted = false;
        }
    }
}

void NewTalkToNpcView::initUI() {
    widget("favor").setTouchEnabled(true);
    widget<ui::Text>("favorT").setOutline(kWhite, 2);
    // Inside a cut-scene the talk cannot be skipped; continueScript keeps to the same rule when it
    // shows the button.
    if (MovieShowMgr::getInstance()->getCurShowId() != 0) {
        setShown("jumpBtn", false);
    }
    letterboxPending_ = true;
    scheduleUpdate();
}

void NewTalkToNpcView::bindEvents() {
    onRelease("hidebg", [this] { goNext(1); });
    addClickTouchEventListener(&widget("autoBtn"), [this](ui::Widget&, TouchPhase) {
        autoPlay_ = !autoPlay_;
        setPicture("autoBtn", autoPlay_ ? "ui/newTalktoNpc/openAuto.png" : "ui/newTalktoNpc/closeAuto.png");
    });
    // Reads favorNpc_ at the press, so the badge opens the NPC that setNpcFavorData was last
    // given.
    addClickTouchEventListener(&widget("favor"), [this](ui::Widget&, TouchPhase) { openFriendShow(favorNpc_); });
    addClickTouchEventListener(&widget("jumpBtn"), [this](ui::Widget&, TouchPhase) { skip(); });
}

// Null while only menus are up. Looked up on each call because an action may replace the table's
// script.
ScriptEntry* NewTalkToNpcView::script() const {
    return playing_ ? ScriptSystem::instance->getScript(scriptId_) : nullptr;
}

// Null when nothing is playing or the position is outside the script; advance takes that as the
// end of the talk.
const ScriptMessage* NewTalkToNpcView::currentLine() const {
    const ScriptEntry* entry = script();
    if (!entry || entry->seq < 0 || entry->seq >= std::ssize(entry->messages)) {
        return nullptr;
    }
    return &entry->messages[entry->seq];
}

// Playing a script

void NewTalkToNpcView::loadScript(int scriptId) {
    blackScene();
    ScriptEntry* entry = ScriptSystem::instance->getScript(scriptId);
    if (!entry) {
        log::warning("no talk script {}", scriptId);
    }
    setNpcFavorData(talkNpc_);
    // A null entry is passed on deliberately: play answers it by ending the talk.
    play(entry);
}

void NewTalkToNpcView::startTalkToNpcAfterGift(int npcId, int reaction) {
    ScriptEntry* entry = ScriptSystem::instance->getGiftReactionScriptByNpc(npcId, reaction);
    blackScene();
    setNpcFavorData(npcId);
    play(entry);
}

void NewTalkToNpcView::play(ScriptEntry* entry) {
    // Counted before the null check, so runAction also notices an action that tried to start a
    // script that does not exist.
    scriptsStarted_ += 1;
    partOfShow_ = MovieShowMgr::getInstance()->getCurShowId() != 0;
    if (!entry) {
        playing_ = false;
        return endTalk();
    }
    scriptId_ = entry->scriptId;
    playing_ = true;
    // The entry keeps its position between talks, so a script played before would otherwise resume
    // where it stopped.
    entry->seq = 0;
    continueScript();
}

// Draws the line that seq names. Side 0 is the player's, side 1 the NPC's and side 2 the middle
// frame with a name of its own; the narrator is side 0 with a special character id.
void NewTalkToNpcView::continueScript() {
    const ScriptMessage* line = currentLine();
    if (!line) {
        return endTalk();
    }
    if (MovieShowMgr::getInstance()->getCurShowId() == 0) {
        setShown("jumpBtn", true);
    }
    setShown("autoBtn", true);
    // update moves on only when the timer is below zero, so the 0 given to a line with choices
    // holds auto-play there until one is pressed.
    autoTimer_ = line->selectCount < 1 ? kAutoSeconds : 0;
    if (line->side == 0 && line->chrId == kNarrator) {
        loadMiddle(*line);
        return clearChoices();
    }
    if (line->side == 0) {
        if (line->chrId != 0) {
            loadCurRole(line->chrId);
            // The portrait may have no skeleton, so the pointer is checked. An earlier middle line
            // may have hidden it, hence the explicit show.
            if (Skeleton* role = currentRole_.get()) {
                role->setVisible(true);
            }
            addTalkFrame(*line, true);
        }
        tintPortraits(true);
    } else if (line->side == 1) {
        // Character 0 keeps the NPC portrait that is already up; the line still gets its frame.
        if (line->chrId != 0) {
            loadCurNpc(line->chrId);
        }
        addTalkFrame(*line, false);
        tintPortraits(false);
    } else if (line->side == 2) {
        loadMiddleRole(*line);
    }
    clearChoices();
    if (line->selectCount < 1) {
        return;
    }
    // From here goNext ignores taps and auto-play, so only a choice can move the script.
    choicesShown_ = true;
    std::vector<std::string> captions;
    for (const ScriptAction& action : line->actions) {
        if (isChoice(action)) {
            captions.push_back(action.message);
        }
    }
    addRows(captions, [this](int index) { actionButtonCallback(index); });
}

void NewTalkToNpcView::clearChoices() {
    choicesShown_ = false;
    // An empty list would still take the taps that move the talk on, over the lower middle of the screen.
    auto& scroll = widget<ui::ScrollView>("scollTop");
    scroll.removeAllChildren();
    scroll.setVisible(false);
}

// Stacks one button per caption from the top of the list and reports the row pressed. The buttons
// outlive this call, so each keeps its own copy of onPress and its row; whatever onPress captures
// must live as long.
void NewTalkToNpcView::addRows(const std::vector<std::string>& captions, const std::function<void(int)>& onPress,
                               std::vector<ui::Widget*>* buttons) {
    auto& scroll = widget<ui::ScrollView>("scollTop");
    scroll.setVisible(true);
    Size inner = scroll.innerSize();
    // Up to two captions leave the inner size alone; more make it as high as the rows need.
    if (captions.size() > 2) {
        inner.height = static_cast<float>(captions.size()) * kChoicePitch;
        scroll.setInnerSize(inner);
    }
    for (int row = 0; row < std::ssize(captions); ++row) {
        const float top = inner.height - kChoicePitch * static_cast<float>(row);
        auto& button =
            addAt<ui::Image>(scroll, Vec2{inner.width / 2, top}, kTopMiddle, "ui/newTalktoNpc/selectBtn.png");
        auto& caption = addAt<ui::Text>(scroll, Vec2{inner.width / 2, top - kChoicePitch / 2}, kCenter, captions[row],
                                        kGameFont, kRowFontSize);
        caption.setTextColor(kBlack);
        onReleaseOf(button, [onPress, row] { onPress(row); });
        // Optional output: the buttons in row order, for a caller that has to find one again.
        if (buttons) {
            buttons->push_back(&button);
        }
    }
}

void NewTalkToNpcView::addTalkFrame(const ScriptMessage& line, bool playerSide) {
    const Ref<TalkFrameNode> frame = TalkFrameNode::create();
    if (!frame) {
        return;
    }
    frame->upNode(line);
    // Listed before checkTalkList runs, since that counts the new frame too.
    talkList_.push_back({frame, playerSide});
    widget<Node>(playerSide ? "mainrole" : "mainNpc").addChild(frame);
    checkTalkList();
}

void NewTalkToNpcView::tintPortraits(bool playerSpeaks) {
    if (Skeleton* role = currentRole_.get()) {
        role->setColor(playerSpeaks ? kSpeaking : kListening);
    }
    if (Skeleton* npc = currentNpc_.get()) {
        npc->setColor(playerSpeaks ? kListening : kSpeaking);
    }
}

// Keeps at most two frames, the newest and the one before it. When C joins A and B, A is removed
// and B slides aside; when D follows, B goes and C slides. So each frame is moved aside once,
// which matters because the move is relative.
void NewTalkToNpcView::checkTalkList() {
    if (talkList_.size() >= 3) {
        if (TalkFrameNode* oldest = talkList_.front().frame.get()) {
            oldest->removeFromParent();
        }
        talkList_.erase(talkList_.begin());
    }
    if (talkList_.size() != 2) {
        return;
    }
    const TalkNode& older = talkList_.front();
    TalkFrameNode* frame = older.frame.get();
    if (!frame) {
        return;
    }
    frame->runAction(act::moveBy(kAsideSeconds, older.playerSide ? kPlayerAside : kNpcAside, Ease::CubicInOut));
    frame->loadFrame(older.playerSide);
    // The older frame's side goes behind the other side, so that an answer from across covers it.
    widget<Node>("mainrole").setLocalOrder(older.playerSide ? 0 : 1);
    widget<Node>("mainNpc").setLocalOrder(older.playerSide ? 1 : 0);
}

void NewTalkToNpcView::loadCurRole(int cardId) { loadPortrait(true, cardId); }

void NewTalkToNpcView::loadCurNpc(int npcId) { loadPortrait(false, npcId); }

// Shows one portrait per side and keeps those already loaded, by id, hidden rather than removed. A
// portrait slides in only the first time; later it reappears where it stands.
void NewTalkToNpcView::loadPortrait(bool card, int id) {
    setShown("middleFrame", false);
    Portraits& portraits = card ? rolePortraits_ : npcPortraits_;
    Weak<Skeleton>& current = card ? currentRole_ : currentNpc_;
    const PortraitPlace& place = card ? kCardPlace : kNpcPlace;
    if (const Portrait* stored = findValue(portraits, id); stored && stored->animation) {
        // Hidden first, then shown: when the stored portrait is already the current one, it ends
        // up visible.
        if (Skeleton* shown = current.get()) {
            shown->setVisible(false);
        }
        stored->animation->setVisible(true);
        current = stored->animation;
        return;
    }
    if (Skeleton* shown = current.get()) {
        shown->setVisible(false);
    }
    const std::string stem = fmt::format(fmt::runtime(place.stem), id);
    if (!Skeleton::exists(stem)) {
        return;
    }
    const Ref<Skeleton> animation = Skeleton::load(stem);
    widget<Node>("spine").addChild(animation);
    if (animation->hasAnimation("idle")) {
        animation->play("idle", true);
    }
    const SpinePosData* record = SpinePosDataProvider::instance->getPosData(place.kind, id);
    // Without a record, or without that anchor, nothing is taken off. With an anchor of 100 an NPC
    // stands at -200 - 1.8 * 100 = -380.
    const float anchor = record ? valueOr(record->anchors, kPortraitAnchor) : 0;
    const float y = place.baseY - kPortraitScale * anchor;
    animation->setPosition({place.fromX, y});
    animation->setScale(kPortraitScale);
    animation->runAction(act::moveTo(kPortraitSeconds, {place.toX, y}));
    const auto sheets = animation->sheets();
    // The sheet names are copied beside the animation, because the destructor needs them to drop
    // the pictures.
    portraits[id] = {animation, {sheets.begin(), sheets.end()}};
    current = animation;
}

void NewTalkToNpcView::loadMiddle(const ScriptMessage& line) {
    // The middle frame stands alone, so both portraits are hidden, not unloaded; loadPortrait can
    // show them again.
    for (Weak<Skeleton>* portrait : {&currentRole_, &currentNpc_}) {
        if (Skeleton* shown = portrait->get()) {
            shown->setVisible(false);
        }
    }
    setShown("middleFrame", true);
    setText("Title", "旁白");
    setText("content", line.message);
    for (const TalkNode& node : talkList_) {
        if (TalkFrameNode* frame = node.frame.get()) {
            frame->removeFromParent();
        }
    }
    // Removed frames must leave the list as well, or checkTalkList would count them and move them
    // aside.
    talkList_.clear();
}

void NewTalkToNpcView::loadMiddleRole(const ScriptMessage& line) {
    // Runs first, because it writes the narrator's title and the whole message, which the next two
    // lines replace.
    loadMiddle(line);
    // Splits at the first '@': "A@B@C" gives the title A and the content "B@C". Without one the
    // whole message becomes the title and the content is empty.
    const auto at = line.message.find('@');
    setText("Title", at == std::string::npos ? line.message : line.message.substr(0, at));
    setText("content", at == std::string::npos ? std::string() : line.message.substr(at + 1));
}

// True when the caller may go on with the same script. False means that nothing is playing, that
// the action ended the talk or started a script, or that it left a position out of range.
bool NewTalkToNpcView::runAction(const ScriptAction& action, int context) {
    ScriptEntry* entry = script();
    if (!entry) {
        return false;
    }
    const int started = scriptsStarted_;
    ScriptSystem::instance->executeScript(*entry, action, context);
    if (ended_ || started != scriptsStarted_) {
        return false;
    }
    // Callers add 1 after the actions, so an action that jumps leaves seq one before its target.
    // With 5 lines, seq from -1 to 4 is accepted: -1 leads to the first line, and 4 leads past the
    // last, which is an ordinary end.
    const auto next = entry->seq + 1;
    if (next < 0 || next > std::ssize(entry->messages)) {
        log::warning("talk script {} jumps to line {}, outside its {} lines", entry->scriptId, next,
                     entry->messages.size());
        endTalk();
        return false;
    }
    return true;
}

// Runs the line's autoexec actions in order and stops at the first that returns false; the rest
// must not run against a talk that has ended or changed.
bool NewTalkToNpcView::runAutoActions(const ScriptMessage& line, int context) {
    // The actions may replace the table's script: the line's are copied first.
    const std::vector<ScriptAction> actions = line.actions;
    for (const ScriptAction& action : actions) {
        if (action.autoexec && !runAction(action, context)) {
            return false;
        }
    }
    return true;
}

// Leaves the current line, by a tap or by auto-play. The actions get the mission chosen in the
// menu as their context.
void NewTalkToNpcView::goNext(int step) {
    const ScriptMessage* line = currentLine();
    if (choicesShown_ || !line) {
        return;
    }
    if (!runAutoActions(*line, chosenMission_)) {
        return;
    }
    ScriptEntry* entry = script();
    // Read again after the actions, which may have moved seq or replaced the script: the end mark
    // that counts is that of the line seq names now.
    if (const ScriptMessage* now = currentLine(); now && now->end) {
        return endTalk();
    }
    entry->seq += step;
    advance();
}

void NewTalkToNpcView::advance() {
    if (currentLine()) {
        continueScript();
    } else {
        endTalk();
    }
}

void NewTalkToNpcView::actionButtonCallback(int index) {
    const ScriptMessage* line = currentLine();
    if (!line || index < 0 || index >= std::ssize(line->actions)) {
        return;
    }
    // Kept for endTalk, which reports the last choice when the talk belongs to a favour document.
    chosenOption_ = index;
    // The line is copied whole, since the pressed action may replace the script before the
    // automatic ones are read.
    const ScriptMessage copy = *line;
    if (!runAction(copy.actions[index], 0) || !runAutoActions(copy, 0)) {
        return;
    }
    script()->seq += 1;
    advance();
}

void NewTalkToNpcView::skip() {
    const ScriptMessage* line = currentLine();
    if (!line || line->selectCount > 0) {
        return;
    }
    // Each line passed runs its actions once, as a tap would, so that no mission start or hand-in is lost.
    while (line && line->selectCount < 1) {
        if (!runAutoActions(*line, 0)) {
            return;
        }
        if (const ScriptMessage* now = currentLine(); now && now->end) {
            return endTalk();
        }
        script()->seq += 1;
        line = currentLine();
    }
    // Only now is anything drawn: the lines passed over add no frames or portraits.
    advance();
}

void NewTalkToNpcView::endTalk() {
    if (ended_) {
        return;
    }
    // Set before the hand-over below, so a further call returns at once and the show's step is
    // finished only once.
    ended_ = true;
    playing_ = false;
    views().hideView(UINAME::NewTalkToNpc);
    MovieShowMgr& shows = *MovieShowMgr::getInstance();
    // Outside a show nobody else brings back the HUD that blackScene hid.
    if (shows.getCurShowId() == 0) {
        views().showView(UINAME::Main);
        return;
    }
    // A talk that began before the show, as the one that accepts its mission, leaves the HUD to the show and does
    // not end the show's step.
    if (!partOfShow_) {
        return;
    }
    // Inside a cut-scene every ending hands back to the show, which brings the HUD back itself; the answer to a
    // favour document goes after whatever the show's next steps send.
    shows.finishOneStep();
    // Needs a document id and a pressed choice; -1 stands for no choice made.
    if (movieShowId_ != 0 && chosenOption_ != -1) {
        if (const MovieShowDocInfo* document = shows.getDocInfobyId(movieShowId_);
            document && document->triggerType == MovieShowDocInfo::kFavourDocument) {
            WSManager::instance->takeDialogueApprove(document->missionId, chosenOption_);
        }
    }
}

void NewTalkToNpcView::update(float dt) {
    if (!autoPlay_) {
        return;
    }
    if (autoTimer_ > 0) {
        autoTimer_ -= dt;
    }
    // continueScript sets the timer anew for each line, so one expiry moves the talk by one line.
    if (autoTimer_ < 0) {
        goNext(1);
    }
}

// Fills the badge for the NPC, or hides it when the NPC or its template cannot be found, as with
// id 0.
void NewTalkToNpcView::setNpcFavorData(int npcId) {
    favorNpc_ = npcId;
    const Npc* npc = npcId != 0 ? MainGame::instance->getNpcById(npcId) : nullptr;
    const NpcTemplate* entry = npc ? npc->getTemplate() : nullptr;
    for (const std::string_view name : {"favor", "favorT", "nameBg"}) {
        setShown(name, entry != nullptr);
    }
    if (!entry) {
        return;
    }
    const int favor = npc->favor;
    // The number stops at 500. The picture goes by hundreds from 1: favour 250 gives 250 / 100 + 1
    // = 3, and 500 or more gives 6.
    setText("favorT", std::to_string(std::min(favor, kFavorShown)));
    setPicture("favor", fmt::format("ui/newTalktoNpc/Favor_{}.png",
                                    favor < kFavorShown ? favor / kFavorStep + 1 : kTopFavorPicture));
    std::string title;
    if (favor < kFavorStep) {
        title = "初始好友";
    } else if (const auto index = static_cast<std::size_t>(favor / kFavorStep - 1);
               index < entry->npcFavorabilityName.size()) {
        title = entry->npcFavorabilityName[index];
    }
    // One title at a time: a badge shown again replaces the label rather than stacking another on it.
    Node& nameBg = widget<Node>("nameBg");
    nameBg.removeAllChildren();
    PLabel& label = addLabel(nameBg, title, kTitleFontSize, kTitleAt);
    label.setMaxLineWidth(kTitleWidth);
    label.setLineSpacing(kTitleSpacing);
}

// Hides the HUD on each call but brings in the bars only once. Their move is relative, so a second
// run would push them a further 143 into the picture.
void NewTalkToNpcView::blackScene() {
    views().hideView(UINAME::Main, false);
    if (!letterboxPending_) {
        return;
    }
    letterboxPending_ = false;
    const float width = windowSize().width;
    // The upper bar moves down and the lower one up by the same height, both widened to the
    // window.
    for (const auto& [name, lower] : {std::pair{"ImgUp", -kLetterboxHeight}, std::pair{"ImgDown", kLetterboxHeight}}) {
        auto& bar = widget(name);
        bar.runAction(act::moveBy(kLetterboxSeconds, {0, static_cast<float>(lower)}));
        bar.setSize({width, bar.size().height});
    }
    auto& dim = widget<ui::Layout>("hidebg");
    dim.setBackgroundColor({0, 0, 0, kDimOpacity});
    dim.setScale(kDimScale);
}

// The NPC's menus

void NewTalkToNpcView::startTalkToNpc(int npcId) {
    talkNpc_ = npcId;
    // The player stands on the left as the card it walks as.
    const CharacterCard* walking = CharacterSystem::instance ? CharacterSystem::instance->getCurrentCard() : nullptr;
    loadCurRole(walking ? walking->id : kFirstCard);
    loadCurNpc(npcId);
    blackScene();
    setNpcFavorData(npcId);
    setShown("autoBtn", false);
    setShown("jumpBtn", false);
    // Marks the talk as waiting for a choice, so a tap on the background does nothing.
    choicesShown_ = true;
    if (Npc* npc = MainGame::instance->getNpcById(npcId)) {
        npc->halted = true;
    }
    choiceItems_ = firstChoices(npcId);
    talkList_.clear();
    const Ref<TalkFrameNode> frame = TalkFrameNode::create();
    if (!frame) {
        return;
    }
    frame->setPosition(kFirstFrameAt);
    frame->initData(choiceItems_, npcId);
    widget<Node>("mainrole").addChild(frame);
    // Listed as the player's, matching its parent. reloadBtn and redeemAnimalMeatBtn find this
    // menu frame at the front of the list.
    talkList_.push_back({frame, true});
}

// Puts the second menu into the first frame instead of opening another.
void NewTalkToNpcView::reloadBtn() {
    choiceItems_.clear();
    if (isMissionBtnVisible()) {
        choiceItems_.push_back({"进入任务", btnItem::Missions});
    }
    choiceItems_.push_back({"闲聊几句", btnItem::SmallTalk});
    choiceItems_.push_back({"还是没事儿", btnItem::Close});
    if (TalkFrameNode* first = talkList_.empty() ? nullptr : talkList_.front().frame.get()) {
        first->initData(choiceItems_, talkNpc_);
    }
}

// Uses the same two tests as missionButtonListBuild, so the missions entry is offered only when
// that list would have a row.
bool NewTalkToNpcView::isMissionBtnVisible() const {
    const std::vector<Mission*> offered = missions().getMissionByNpcId(talkNpc_);
    return std::ranges::any_of(
        offered, [](const Mission* mission) { return mission && (offersStart(*mission) || offersOngoing(*mission)); });
}

// Answers from the list last built by missionButtonListBuild, not from the mission system's
// present state.
bool NewTalkToNpcView::isListedOngoing(int missionId) const { return valueOr(missionKinds_, missionId); }

void NewTalkToNpcView::missionButtonListBuild() {
    clearChoices();
    missionKinds_.clear();
    chosenMission_ = 0;
    firstMissionButton_ = nullptr;
    if (!isMissionBtnVisible()) {
        return endTalk();
    }
    choicesShown_ = true;
    std::vector<std::string> captions;
    // Runs parallel to captions, so a pressed row gives its mission and whether it is to be handed
    // in or started.
    std::vector<std::pair<int, bool>> rows;
    for (const Mission* mission : missions().getMissionByNpcId(talkNpc_)) {
        if (!mission) {
            continue;
        }
        if (offersStart(*mission)) {
            captions.push_back(mission->title);
            rows.emplace_back(mission->missionId, false);
            missionKinds_[mission->missionId] = false;
        }
        // Tested apart from the start: a mission that passed both tests would get two rows, each
        // with its own kind, while missionKinds_ would keep the ongoing one.
        if (offersOngoing(*mission)) {
            const bool done = missions().isMissionCompletable(mission->missionId);
            captions.push_back((done ? "[待领取]" : "[进行中]") + mission->title);
            rows.emplace_back(mission->missionId, true);
            missionKinds_[mission->missionId] = true;
        }
    }
    std::vector<ui::Widget*> buttons;
    // rows is captured by value, because the buttons are pressed after this function has returned.
    addRows(
        captions, [this, rows](int row) { pressMission(rows[row].first, rows[row].second); }, &buttons);
    if (!buttons.empty()) {
        firstMissionButton_ = buttons.front();
    }
}

void NewTalkToNpcView::pressMission(int missionId, bool ongoing) {
    runGuideButtonCallBack();
    clearChoices();
    choicesShown_ = false;
    // goNext passes this on to the actions of the script that starts below.
    chosenMission_ = missionId;
    const Mission* mission = missions().getMissionById(missionId);
    // An ongoing mission plays its finish script, another its trigger script. An unknown mission
    // gives 0, and play ends the talk if no script has that id.
    const int scriptId = !mission ? 0 : ongoing ? mission->finishScript : mission->triggerScript;
    blackScene();
    setNpcFavorData(talkNpc_);
    play(ScriptSystem::instance->getScript(scriptId));
}

void NewTalkToNpcView::loadNpcScript() {
    clearChoices();
    ScriptEntry* entry = ScriptSystem::instance->getScriptByNPC(talkNpc_);
    // The menu frame goes with its list entry, so the script's first line starts with no older
    // frame to push aside.
    widget<Node>("mainrole").removeAllChildren();
    widget<Node>("mainNpc").removeAllChildren();
    talkList_.clear();
    choicesShown_ = false;
    play(entry);
}

void NewTalkToNpcView::redeemAnimalMeatBtn() {
    clearChoices();
    choicesShown_ = true;
    // One row for each pair of animal and meat: an animal that exchanges for two meats takes two
    // rows, and animals repeats its id so that both arrays keep the same index.
    std::vector<std::string> captions;
    std::vector<int> animals;
    const auto& table = UnconsciousAnimalDataProvider::instance->exchangeTable;
    for (const Item* animal : ItemProvider::instance->getItemListByType(ItemType::UnconsciousAnimal)) {
        const auto* meats = findValue(table, animal->itemId);
        // An animal missing from the table runs over an empty map and adds no row.
        for (const auto& [meatId, amount] : meats ? *meats : std::map<int, int>{}) {
            const Item* meat = ItemProvider::instance->getTemplate(meatId);
            captions.push_back(fmt::format("{}兑换{}×{}", animal->name, meat ? meat->name : std::string(), amount));
            animals.push_back(animal->itemId);
        }
    }
    addRows(captions, [this, animals](int row) { redeem(animals[row]); });
    choiceItems_ = {{"还是没事儿", btnItem::Close}};
    if (TalkFrameNode* first = talkList_.empty() ? nullptr : talkList_.front().frame.get()) {
        first->initData(choiceItems_, talkNpc_);
    }
}

void NewTalkToNpcView::redeem(int itemId) {
    std::vector<Item*> held = Backpack::instance->getItemListByItemId(itemId);
    // Used-up stacks can still be listed; without this the first of them might be taken for the
    // exchange.
    std::erase_if(held, [](const Item* item) { return item->amount <= 0; });
    if (held.empty()) {
        return showToast("没有可兑换的物品！");
    }
    // Read out before the item is consumed, so the pointer is not needed afterwards.
    const int uniqueId = held.front()->uniqueId;
    WSManager::instance->redeemMeat(uniqueId + 1, 1);
    // Takes one animal from the backpack at once, without waiting here for an answer to the
    // request.
    Backpack::instance->consumeItemByUniqueId(uniqueId, 1, false);
    missions().AnimalExchange(itemId, 1);
}

}  // namespace kyv
