#pragma once

#include <array>
#include <map>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

struct CraftRecipe;

/// An older construction menu: the construction recipes as a scrolling grid by category, the selected one's detail,
/// and a build of one through the worker choice. Nothing in the game opens it. Main thread.
class NewBuildView : public BaseView {
public:
    enum class Category { All, Buildings, Decoration, Practical, Furniture };
    using Cells = std::vector<Ref<ui::Layout>>;

    static constexpr Size kCellSize{280, 200};
    static constexpr float kCellSpacing = 20;
    static constexpr Size kScrollSize{880, 450};

    NewBuildView();
    ~NewBuildView() override;

    static Ref<NewBuildView> create();

    void initbackpack();
    void initLayout(int recipeType, Cells& list);
    void showall();
    void showLayout(const Cells& list);
    void setScroll(const Cells& list, bool all);
    void layoutCallBack(ui::Widget& sender, TouchPhase phase);
    bool isReady() const;
    void createCraftView();

    Category category() const { return category_; }
    const CraftRecipe* selectedRecipe() const { return selected_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void choose(Category category);
    void showDetail();
    void addNeed(Node& panel, int index, int itemId, int amount);
    void refuse();

    Cells buildings_;
    Cells decoration_;
    Cells practical_;
    Cells furniture_;
    Category category_ = Category::All;
    CraftRecipe* selected_ = nullptr;
    std::map<int, int> tally_;
    /// Of the cells, by their node.
    std::map<const Node*, CraftRecipe*> recipes_;
    int count_ = 1;
};

}  // namespace kyv
