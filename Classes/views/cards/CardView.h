#pragma once

#include <map>
#include <vector>

#include "engine/core/Subscription.h"
#include "foundation/ui/BaseView.h"

namespace kyv {

class CharacterCard;

/// One row of the older card screen: the card and its avatar cell.
struct CardHourseVo {
    int cardId = 0;
    ui::Image* cell = nullptr;
};

/// The older card screen: a column of the owned cards and the chosen one's name, house, level, abilities, skill,
/// portrait, class and accessory, with the ways to the living screen, the books, the class-up and the accessories. Only
/// scripts open it. The list is taken when the screen is made. Main thread.
class CardView : public BaseView {
public:
    static constexpr int kTopStage = 4;

    static Ref<CardView> create();
    ~CardView() override;

    /// Selects the card at a place of the list and shows it whole. Nothing with an empty list.
    void updateCardInfo(int index);
    /// Selects that card, if the list has it.
    void updateCardInfoByCard(const CharacterCard* card);
    void updateCardExp(const CharacterCard* card);
    void updateSkill();
    void updateCardPaint(const CharacterCard& card);
    void updateCardUpClass(const CharacterCard& card);
    void updateCardAccessor(const CharacterCard& card);
    /// The cell that the housing lesson points at: the first homeless card that is not a main character, else the
    /// first. The list scrolls to it.
    ui::Image* scrolltoQuickBagByItemType();
    /// Breaks a line before some punctuation of a long text.
    static std::string setStringPunctuation(const std::string& text);

    const std::vector<CardHourseVo>& cells() const { return cellList_; }
    /// Null when the list is empty or the card is gone.
    CharacterCard* selectedCard() const;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void init_cardList();
    void set_scroll();
    void init_card_btn();
    void initSwitch();
    void initSkillLevelImg();
    void houseBtnCallBack();
    void cardAddExpCallBack();
    void cardUpClassCallBack();
    void clickShowSelectAccessoryView();
    /// A worn accessory's icon takes its touch and does nothing with it; so do the switches.
    void clickShowAccessoryView() {}
    void switchCallBack() {}
    /// A cell's touch: it shrinks while pressed and selects its card when let go.
    void updateCardInfoCallBack(ui::Widget& cell, const Touch& touch);
    void updateHouseName();

    std::vector<int> cardList_;
    int selectedId_ = 0;
    std::vector<CardHourseVo> cellList_;
    Weak<ui::Image> selectFrame_;
    std::vector<Node*> leaves_;
    std::vector<Node*> switches_;
    std::map<int, Ref<Node>> skeletons_;
    /// The sheets of each skeleton made, which go with the screen.
    std::map<int, std::vector<std::string>> textures_;
    Weak<Node> currentPortrait_;
    Weak<ui::Layout> portraitArea_;
    Subscription houseListener_;
};

}  // namespace kyv
