/*
 * Drives a bubble with two halves: "up" shows the current line or menu, "down" a faded copy of it.
 * `upNode` stores a line and `update` types it out frame by frame, while `initData` builds a menu
 * whose presses go to `choose`. `loadFrame` later moves what the upper labels show into the lower
 * half. The talk screen is looked up through the view manager at each press, so a bubble holds no
 * pointer to it.
 */
#include "views/townsfolk/TalkFrameNode.h"

#include "actors/npc/Npc.h"
#include "actors/npc/ScriptSystem.h"
#include "engine/core/Utf8.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/friends/FriendModel.h"
#include "views/crafting/NpcCraftView.h"
#include "views/townsfolk/NewTalkToNpcView.h"
#include "views/trade/AnimalShopView.h"
#include "views/trade/NewNpcShopView.h"

namespace kyv {
namespace {

constexpr float kChoiceFontSize = 24;
constexpr Vec2 kTopMiddle{0.5f, 1};
constexpr std::string_view kPrompt = "我该怎么选择呢?";
constexpr Size kScriptBox{650, 130};
constexpr Size kFadedScriptBox{520, 74};
constexpr float kFadedScriptSize = 28;
constexpr float kFadedScriptLeastSize = 16;

/// Who asks "what shall I choose": the player, by the name the town knows, or the card it walks as until the
/// server has told that name.
std::string prompter() {
    if (const PublicUserInfo* own = FriendModel::getInstance()->getUsesrInfo(); own && !own->username.empty()) {
        return own->username;
    }
    // Both the card system and the walking card may be absent, and the name is then empty.
    const CharacterCard* walking = CharacterSystem::instance ? CharacterSystem::instance->getCurrentCard() : nullptr;
    return walking ? walking->name : std::string();
}

NewTalkToNpcView* talkScreen() { return UIViewMgr::getInstance()->getView<NewTalkToNpcView>(UINAME::NewTalkToNpc); }

}  // namespace

Ref<TalkFrameNode> TalkFrameNode::create() { return createNode<TalkFrameNode>("game/scene/talkNpcNode.csb"); }

void TalkFrameNode::initUI() {
    constexpr float kScrollSeconds = 0.2f;
    widget<ui::Text>("script").setBox(kScriptBox);
    widget<ui::Text>("scriptD").setBox(kFadedScriptBox);
    // The arrows beside a long menu take it to its first choices and to its last.
    onTap("upBtn", [this] { widget<ui::ScrollView>("scroll").scrollToTop(kScrollSeconds); });
    onTap("downBtn", [this] { widget<ui::ScrollView>("scroll").scrollToBottom(kScrollSeconds); });
}

void TalkFrameNode::initData(const std::vector<btnItem>& choices, int npcId) {
    setShown("up", true);
    setShown("down", false);
    setShown("btn", true);
    setText("name", prompter());
    setText("script", kPrompt);

    auto& scroll = widget<ui::ScrollView>("scroll");
    scroll.removeAllChildren();
    const bool scrolls = std::ssize(choices) >= kScrollingChoices;
    setShown("upBtn", scrolls);
    setShown("downBtn", scrolls);
    // Five choices make the content 5 * 65 = 325 high. A shorter menu keeps the inner size it
    // finds and hangs its rows from the top of that.
    if (scrolls) {
        scroll.setInnerSize({scroll.innerSize().width, static_cast<float>(choices.size()) * kChoicePitch});
    }
    const Size inner = scroll.innerSize();
    for (int index = 0; index < std::ssize(choices); ++index) {
        // With a height of 325, row 2 has its top at 325 - 2 * 65 = 195 and its caption centred
        // half a row lower, at 162.5.
        const float top = inner.height - kChoicePitch * static_cast<float>(index);
        auto& button = addAt<ui::Image>(scroll, Vec2{inner.width / 2, top}, kTopMiddle, "ui/newTalktoNpc/greeyBtn.png");
        auto& caption = addAt<ui::Text>(scroll, Vec2{inner.width / 2, top - kChoicePitch / 2}, kCenter,
                                        choices[index].text, kGameFont, kChoiceFontSize);
        caption.setTextColor(kBlack);
        // The menu may be rebuilt, or this node removed, by the press itself: the handler keeps what it needs.
        onReleaseOf(button, [choice = choices[index], npcId] { choose(choice, npcId); });
    }
}

// Static, so that it can't touch a bubble that the press itself removes: all it needs comes in the
// copied choice and the NPC's id. A type without a case does nothing.
void TalkFrameNode::choose(const btnItem& choice, int npcId) {
    UIViewMgr& views = *UIViewMgr::getInstance();
    // Null when the manager has no talk screen, so each case that needs it checks first; the shops
    // and the workshop open without it.
    NewTalkToNpcView* talk = talkScreen();
    switch (choice.type) {
        case btnItem::Close:
            views.hideView(UINAME::NewTalkToNpc);
            views.showView(UINAME::Main);
            break;
        case btnItem::Chat:
            if (talk) {
                talk->reloadBtn();
            }
            break;
        case btnItem::Shop:
            if (auto* shop = views.showView<NewNpcShopView>(UINAME::NewNpcShop)) {
                shop->initData(npcId);
            }
            break;
        case btnItem::AnimalShop:
            // It opens in its pets' kind for the pet seller (NPC 16), else in its farm animals'.
            if (auto* shop = views.showView<AnimalShopView>(UINAME::AnimalShop)) {
                const bool pets = npcId == AnimalShopView::kPetSellerId;
                shop->initUI(npcId, pets ? AnimalShopView::kPets : AnimalShopView::kFarmAnimals);
            }
            break;
        case btnItem::Meat:
            if (talk) {
                talk->redeemAnimalMeatBtn();
            }
            break;
        case btnItem::Missions:
            if (talk) {
                talk->missionButtonListBuild();
            }
            break;
        case btnItem::SmallTalk:
            if (talk) {
                talk->loadNpcScript();
            }
            break;
        case btnItem::Workshop:
            if (auto* workshop = views.showView<NpcCraftView>(UINAME::NpcCraft)) {
                workshop->initData(npcId);
            }
            break;
        default: break;
    }
}

void TalkFrameNode::upNode(const ScriptMessage& line) {
    // `update` unschedules itself at the end of each line, so every new line has to schedule it
    // again.
    scheduleUpdate();
    setShown("up", true);
    setShown("down", false);
    setShown("btn", false);
    // Side 1 is an NPC's line, and a zero id there clears the name. Any other side is a card's,
    // where a zero id leaves name and frame as they were.
    if (line.side == 1) {
        setText("name", line.chrId != 0 ? Npc::getNpcNameById(line.chrId) : std::string());
        setPicture("frame", "ui/newTalktoNpc/rightTalkFrame.png");
    } else if (line.chrId != 0) {
        const CharacterCard* card = CharacterSystem::instance->getById(line.chrId);
        setText("name", card ? card->name : std::string());
        setPicture("frame", "ui/newTalktoNpc/leftTalkFrame.png");
    }
    // A copy of its own, since the typing goes on after this call has returned.
    pending_ = std::string(utf8::firstBytes(line.message, kMaxText));
    typed_ = 0;
    typing_ = true;
}

void TalkFrameNode::update(float) {
    if (!typing_) {
        return;
    }
    // The pace is per frame and ignores the time passed. A 30-byte line is complete at frame 10,
    // but typing ends only at frame 11, when 33 exceeds 30; an empty line ends at its first frame.
    typed_ += kTypedPerFrame;
    const auto shown = std::min(pending_.size(), static_cast<std::size_t>(typed_));
    setText("script", utf8::firstBytes(pending_, shown));
    if (static_cast<std::size_t>(typed_) > pending_.size()) {
        typing_ = false;
        unscheduleUpdate();
    }
}

void TalkFrameNode::loadFrame(bool left) {
    setShown("btn", false);
    setShown("up", false);
    setShown("down", true);
    // The copy is taken from the labels and not from `pending_`, so a line that is still being
    // typed is faded only as far as it has got.
    setText("nameD", widget<ui::Text>("name").string());
    setText("scriptD", widget<ui::Text>("script").string());
    // The earlier line's bubble is smaller than the newer one's: a line too long for its box at the usual size is
    // set smaller until it fits, so that it never runs over the bubble's edge.
    auto& earlier = widget<ui::Text>("scriptD");
    float size = kFadedScriptSize;
    // Set back to the full size first, as an earlier call may have left the label smaller.
    earlier.setFontSize(size);
    // The sizes tried are 28, 26, 24 and so on; 16 is the last, whatever height the text then has.
    while (size > kFadedScriptLeastSize && earlier.textSize().height > kFadedScriptBox.height) {
        size -= 2;
        earlier.setFontSize(size);
    }
    setPicture("frameD", left ? "ui/newTalktoNpc/leftFadeFrame.png" : "ui/newTalktoNpc/rightFadeFrame.png");
}

}  // namespace kyv
