#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine::ui {
class ScrollView;
}  // namespace engine::ui

namespace kyv {

class CardAvatarNode;
class CharacterCard;

/// The hub of the player's cards: the list of every owned card and, for the selected one, its favour, level, class,
/// skill, abilities with their grades, figure, house and accessory, and the switches that keep it out of a kind of
/// work. It keeps card ids and looks the cards up at use, since a game reset deletes them. Main thread.
class NewCardView : public BaseView {
public:
    static constexpr int kTopStage = 4;
    static constexpr std::array<const char*, kTopStage> kStageNames = {"一阶", "二阶", "三阶", "四阶"};

    static Ref<NewCardView> create();

    /// Rebuilds the list from the owned cards, highest level first, and selects the first.
    void initData();
    /// Fills every detail of `card`; the card that the actions act on stays as it is.
    void setCurrentCard(const CharacterCard& card);
    void updateCardExp(const CharacterCard& card);
    void updateCardUpClass(const CharacterCard& card);
    void updateCardHouse(const CharacterCard& card);
    void updateCardAccessory(const CharacterCard& card);
    /// Shows or hides the four work switches, with the pictures of the current card's.
    void updeteCardProperty(bool shown);
    void updateIconPos(float y);
    void selectHouse();

    /// The grade picture of an ability's maximum: 0 below 1000, 1 to 1999 gives 1, to 2499 gives 2, and 0 above.
    static int checkMaxNumber(int maximum);
    /// The stage's name; a stage outside 1 to 4 has none.
    static std::string stageName(int stage);

    /// Null until `initData`, or once the card has gone.
    CharacterCard* currentCard() const;
    int selectedIndex() const { return selectedIndex_; }
    const std::vector<int>& cardIds() const { return cardIds_; }
    CardAvatarNode* avatarNode(int index) const;
    bool inDisableMode() const { return disableMode_; }

    /// The touch area of the first card 10, which the card tutorial points at, and its two one-shot callbacks.
    Weak<ui::Layout> guideCell;
    std::function<void()> guideCardCallback;
    std::function<void()> guideHouseCallback;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void clearList();
    void addCell(int index, Size content);
    void touchCell(int index);
    void moveBy(int step);
    void select(int index);
    void close();
    void openUpgrade();
    void openUpClass();
    void openAccessory();
    void toggleDisableMode();
    void flipSwitch(std::size_t kind);
    void showFavour(const CharacterCard& card);
    void showVerticalName(const CharacterCard& card);
    void showGrades(const CharacterCard& card);
    void showFigure(const CharacterCard& card);
    void showSkillText(const std::string& text);

    std::vector<int> cardIds_;
    std::vector<Ref<CardAvatarNode>> avatarNodes_;
    int selectedIndex_ = -1;
    int currentCardId_ = 0;
    bool disableMode_ = false;
    std::map<int, Ref<Node>> figureCache_;
    Weak<Node> currentFigure_;
};

}  // namespace kyv
