#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/album/CollectionCardView.h"

namespace kyv {

class CharacterCard;
class CollectionAvatarNode;
struct CharacterTemplate;

/// One cell of the detail page's strip.
struct SelectAvatarNode {
    CollectionAvatarNode* cell = nullptr;
    bool isCurrent = false;
    bool isLocked = false;
    /// In its own list: the owned cards or the locked ones.
    int index = 0;
};

/// One card large, with the cards before and after it in the album's order. Main thread.
class CollectionCardDetailView : public BaseView {
public:
    static Ref<CollectionCardDetailView> create();
    ~CollectionCardDetailView() override;

    void initData(const CharacterCard* card);
    void initData(const CharacterTemplate* cardTemplate);
    int checkCardIndex(const CharacterCard* card) const;
    int checkCardIndex(const CharacterTemplate* cardTemplate) const;
    void createAvatarNode();
    void setCurrent(const CharacterCard* card);
    void setCurrent(const CharacterTemplate* cardTemplate);
    void updateAvararNode(bool next);

    const std::vector<SelectAvatarNode>& cells() const { return strip; }

    PortraitShelf portraits;
    std::vector<SelectAvatarNode> strip;
    const CharacterCard* currentCard = nullptr;
    const CharacterTemplate* currentTemplate = nullptr;
    int currentIndex = -1;
    bool currentLocked = false;
    int ownedCount = -1;
    int lockedCount = -1;
    std::vector<const CharacterCard*> ownedCards;
    std::vector<const CharacterTemplate*> lockedTemplates;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void takeLists();
    /// The place of the current entry among the owned cards and then the locked ones; -1 when it is in neither.
    int position() const;
    int combinedCount() const { return ownedCount + lockedCount; }
    void fillCell(CollectionAvatarNode& cell, int place, bool made);
    SelectAvatarNode record(int place) const;
    Ref<CollectionAvatarNode> makeCell(int place, float scale, Vec2 at);
    void showCurrent();
    void showCommon(int rarity, const std::string& name);
    void showSkill(const std::string& text);
    /// The skill's heading and the four values, as a card or a template carries them.
    void showValues(const std::string& skillHeading, int build, int craft, int sp, int trade);
    void showStanding(const std::string& picture);
    void showPortrait(int id);

    Node* panel_ = nullptr;
    Vec2 middle_;
};

}  // namespace kyv
