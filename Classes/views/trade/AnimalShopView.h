#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/common/CellGrid.h"

namespace kyv {

struct AnimalData;
struct PetData;

/// A townsman's creatures for sale: farm animals, which follow the avatar as soon as they are paid for, or pets, which
/// the server hands over. Each stands in a frame of a grid; the chosen one is named, priced and described beside it.
/// Main thread.
class AnimalShopView : public BaseView {
public:
    enum Kind { kFarmAnimals = 1, kPets = 2 };
    /// The townsman who sells pets. Every other sells farm animals.
    static constexpr int kPetSellerId = 16;

    AnimalShopView();
    ~AnimalShopView() override;
    static Ref<AnimalShopView> create();

    void initUI(int npcId, int kind);
    void initData();
    void setScroll();
    void addAnimalLayout();
    void updateTextData();
    void buyBtnCallBack();
    void buyPetCallBack();

    /// Changes the kind without filling the list again.
    void setViewType(int kind) { kind_ = kind; }
    /// Selects the cell that the sender stands for, as a touch on it does.
    void animalCallBack(ui::Widget& sender, TouchPhase phase);
    /// Nothing is missing that this screen would offer.
    void createLackView() {}

    int kind() const { return kind_; }
    int listedKind() const { return listedKind_; }
    int selectedIndex() const { return selectedIndex_; }
    int copper() const { return copper_; }
    const CellGrid& grid() const { return grid_; }
    /// Of the listed kind, in the order of their cells.
    int listedCount() const;

protected:
    using BaseView::initUI;
    void bindEvents() override;

private:
    void select(int index);
    void onPetBought();
    void showTip(const std::string& message);

    int npcId_ = 0;
    int kind_ = kFarmAnimals;
    int listedKind_ = kFarmAnimals;
    int copper_ = 0;
    CellGrid grid_;
    std::vector<const AnimalData*> animals_;
    std::vector<const PetData*> pets_;
    std::vector<Ref<ui::Image>> frames_;
    std::vector<Ref<ui::Image>> selections_;
    int selectedIndex_ = -1;
    const AnimalData* selectedAnimal_ = nullptr;
    const PetData* selectedPet_ = nullptr;
    int selectedKind_ = 0;
    /// The pet whose purchase waits for the server's word.
    int askedPetId_ = 0;
    std::optional<std::int64_t> lastPurchase_;
};

}  // namespace kyv
