#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/common/CellGrid.h"
#include "views/common/KeptItem.h"

namespace kyv {

class Accessory;
class AccessoryItem;
class CharacterCard;

/// The accessories that the player owns, those worn by cards first: the chosen one's detail, putting it on the
/// view's card or taking it off its wearer, and two modes that last until the view closes, feeding it materials for
/// experience and raising its class with a copy. It keeps cards, records and stacks by id and slot, and looks them
/// up at use. Main thread.
class AccessoryView : public BaseView {
public:
    /// A grid's entry: an accessory worn by a card, or a stack in the backpack.
    struct Entry {
        int wearerId = 0;
        KeptItem kept;

        /// The item now, or null when it is gone.
        Item* item() const;
    };

    static constexpr int kColumns = 5;
    static constexpr float kCellHeight = 156;
    static constexpr float kRowStep = 164;
    static constexpr int kPreviewTag = 1;
    /// The level that an accessory's bonuses reach their maxima at, and that stands in for a cap its row lacks.
    static constexpr int kTopLevel = 60;

    AccessoryView();
    ~AccessoryView() override;
    static Ref<AccessoryView> create();

    /// `card` wears what the player puts on.
    void getData(CharacterCard* card, bool worn);
    void initScroll();
    void setCurrentItem(const Entry& entry);
    void upDateCurrAccessory(const Accessory& accessory);
    void upDateExp(const Accessory& accessory);
    /// The wear or take-off question for the chosen accessory.
    void unEquip();

    // The level-up mode.
    void initUpgrade();
    void upDatePreLoading();
    void upgradeAccesscoryLevel();
    void addOne(AccessoryItem& cell);
    void reduceOne(AccessoryItem& cell);
    void fillUp(AccessoryItem& cell);

    // The class-up mode.
    void initUpClass();

    const std::vector<Entry>& entries() const { return entries_; }
    std::optional<int> selectedIndex() const { return selected_; }
    bool isModeChosen() const { return modeChosen_; }
    bool isWorn() const { return isWorn_; }
    /// Whether a feed is out and its reply not yet in.
    bool isFeeding() const { return feeding_; }
    int previewLevel() const { return previewLevel_; }
    int levelCap() const { return levelCap_; }
    int previewExp() const { return previewExp_; }
    /// The browse grid's cells, or the material grid's in the level-up mode.
    const std::vector<Ref<AccessoryItem>>& cells() const { return cells_; }
    const std::vector<Ref<AccessoryItem>>& materialCells() const { return chosen_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    CharacterCard* card() const;
    Accessory* currentAccessory() const;
    Item* currentItem() const { return current_ ? current_->item() : nullptr; }
    void clearScroll();
    void selectCell(int index);
    void showDescriptions(const Accessory& accessory);
    void fillProperty(const std::array<int, 4>& values);
    void enterMode(bool levelUp);
    void confirmWearing();

    void touchMaterial(int index);
    int chosenExp() const;
    void showPreviewLevel(int shown, int cap);
    void showPreviewBar(const Accessory& accessory, int sum, bool beyondCap);
    void refreshLevelUp();
    void refreshClassUp();
    /// Writes what the next class gives, and returns the levels that it adds; none when there is no next class.
    std::optional<int> showClassUpText(const Accessory& accessory);
    void showClassUpCopy(const Accessory& accessory, int gain);

    int cardId_ = 0;
    int wearerCardId_ = 0;
    int accessoryId_ = 0;
    std::optional<Entry> current_;
    bool isWorn_ = false;
    bool modeChosen_ = false;
    bool levelUpMode_ = false;
    bool feeding_ = false;
    std::optional<int> selected_;
    int previewLevel_ = -1;
    int levelCap_ = -1;
    int previewExp_ = -1;

    /// What the commit button does now; each refresh of a mode sets it.
    std::function<void()> commit_;

    std::vector<Entry> entries_;
    std::vector<Ref<AccessoryItem>> cells_;
    std::vector<Ref<AccessoryItem>> chosen_;
    Ref<Node> areas_;
    Ref<Node> cellLayer_;
    CellGrid browseGrid_;
    CellGrid materialGrid_;
};

/// The highest level of an accessory's class, or none when its table row gives none for that class.
std::optional<int> levelCapOf(const Accessory& accessory, int skillLevel);

}  // namespace kyv
