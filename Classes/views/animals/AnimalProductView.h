#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "world/objects/animals/AnimalData.h"

namespace kyv {

class Animal;

/// One product in the chooser: its picture, a mark on the animal's current one and one on the chosen one.
class AnimalProductItem : public BaseView {
public:
    static Ref<AnimalProductItem> create();

    void setData(const AnimalProduct& product);
    void setCurProduct(bool current);
    void setSelected(bool selected);

    const AnimalProduct& product() const { return product_; }

private:
    AnimalProduct product_;
};

/// Chooses which of its products a farm animal gives. The choice stays with the client's animal. Main thread.
class AnimalProductView : public BaseView {
public:
    static Ref<AnimalProductView> create();

    void setData(Animal* animal);

    const std::vector<Ref<AnimalProductItem>>& items() const { return items_; }
    /// -1 for none.
    int selectedIndex() const { return selectedIndex_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void select(int index);
    void choose();

    Weak<Animal> animal_;
    Size laidOut_;
    std::vector<Ref<ui::Layout>> areas_;
    std::vector<Ref<AnimalProductItem>> items_;
    int selectedIndex_ = -1;
};

}  // namespace kyv
