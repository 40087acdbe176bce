#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;
class CharacterCard;
class Npc;
struct CraftRecipe;

/// The bulletin board's banquet side (view 49): who may come to the feast, and the button that holds it. The server
/// picks the guests. Main thread.
class ShowBoardView : public BaseView {
public:
    static constexpr int kColumns = 6;

    static Ref<ShowBoardView> create();
    ~ShowBoardView() override;

    void getBuildid(int itemId, const CraftRecipe* recipe, Building* building);
    void getInvited(int buildingId, int mapId);
    void initData();

    void sortFriend();
    void setFriend(int index, const CharacterCard& card);
    void setNpc(int index, const Npc& npc);
    static bool mysort(const CharacterCard* first, const CharacterCard* second);
    void checkUpGradeVisiable();

    void upGrade();
    void inVite();

    /// The cells shown: cards first, then the residents.
    int cellCount() const { return cells_; }

protected:
    void initUI() override;

private:
    void addCell(int index, int rarity, const std::string& portrait);

    int itemId_ = -1;
    const CraftRecipe* recipe_ = nullptr;
    Weak<Building> building_;
    int boardId_ = 0;
    int mapId_ = 0;
    std::vector<int> cardIds_;
    int cells_ = 0;
};

}  // namespace kyv
