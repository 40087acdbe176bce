#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/BaseView.h"

namespace engine {
class Skeleton;
}

namespace kyv {

class CharacterCard;
class Npc;
struct CharacterTemplate;

/// The portrait skeletons that an album card screen has made, one for each id, and the portrait that it shows, which
/// may also be a still picture. The textures of the skeletons go with the shelf. Main thread.
struct PortraitShelf {
    PortraitShelf() = default;
    PortraitShelf(const PortraitShelf&) = delete;
    PortraitShelf& operator=(const PortraitShelf&) = delete;
    ~PortraitShelf();

    /// Hides the portrait shown and shows the skeleton made before for that id: false when there is none.
    bool showMade(int id);
    /// Keeps a new skeleton for that id, adds it to `parent` and shows it.
    void keep(int id, const Ref<Skeleton>& skeleton, Node& parent);

    std::map<int, Ref<Node>> made;
    std::map<int, std::vector<std::string>> textureKeys;
    Node* shown = nullptr;
};

/// How a grid cell of the album shows its entry.
enum class CollectionItemType : int { Seen = 0, New = 1, Missing = 2 };

/// A round portrait in its frame, with a name plate and a new mark: a cell of the card grids. Main thread.
class CollectionAvatarNode : public BaseView {
public:
    static Ref<CollectionAvatarNode> create();
    void setData(const CharacterCard* card, CollectionItemType type, bool showName);
    void setlockData(const CharacterTemplate* cardTemplate, CollectionItemType type, bool showName);
    void setNpcData(const Npc* npc, CollectionItemType type);
    void resetBg(bool selected);
    void setNew(bool read);
    void setBlackColor(bool black);
    void resetAvatar(const CharacterCard* card);
    void resetAvatar(const CharacterTemplate* cardTemplate);

    bool isNew = false;
    /// The card, template or resident shown; -1 before.
    int entryId = -1;

protected:
    void initUI() override;

private:
    void showPortrait(const std::string& picture, bool named);
    void applyType(CollectionItemType type);
    /// Shows `avatar_`, or in black its figure alone over the cell's own ground.
    void drawPortrait();
    /// The portrait's picture, or null before the first.
    Node* portrait() const;

    std::string avatar_;
    bool black_ = false;
};

/// The album's card page and its resident page. Main thread.
class CollectionCardView : public BaseView {
public:
    static Ref<CollectionCardView> create();
    ~CollectionCardView() override;

    void initData();
    void initNpcData();
    void setCurrentCardNode(const CharacterCard* card);
    void setCurrentCardNode(const CharacterTemplate* cardTemplate);
    void setCurrentNpcNode(const Npc* npc);
    void creatLikeNode();
    bool checkCard(const CharacterCard* card) const;
    int checkNpc(const Npc* npc) const;

    /// The grid's cells, in their order.
    const std::vector<CollectionAvatarNode*>& cells() const { return cells_; }
    CollectionAvatarNode* selectedCell() const { return selectedCells.empty() ? nullptr : selectedCells.front(); }
    Node* portraitShown() const { return portraits.shown; }
    bool likePanelOpen() const { return likePanelShown; }

    PortraitShelf portraits;
    ui::Layout* portraitLayout = nullptr;
    bool likePanelShown = false;
    std::deque<CollectionAvatarNode*> selectedCells;
    const CharacterCard* currentCard = nullptr;
    const CharacterTemplate* currentTemplate = nullptr;
    const Npc* currentNpc = nullptr;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// One entry of the grid.
    struct Entry {
        const CharacterCard* card = nullptr;
        const CharacterTemplate* cardTemplate = nullptr;
        int npcId = 0;
    };
    void layOutGrid(std::size_t count);
    Vec2 cellAt(std::size_t index) const;
    void addTouchArea(std::size_t index);
    void select(std::size_t index);
    void showName(const std::string& name);
    void showFavour(int favour);
    void showCardPortrait(int id, bool collected);
    void showNpcPortrait(int npcId, int favour);

    ui::ScrollView* scroll_ = nullptr;
    Node* frame_ = nullptr;
    float gridHeight_ = 0;
    bool residents_ = false;
    std::vector<Entry> entries_;
    std::vector<CollectionAvatarNode*> cells_;
};

}  // namespace kyv
