#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "foundation/ui/BaseView.h"
#include "systems/collection/CollectionRecords.h"

namespace kyv {

class CollectionItemView;
class CollectionTagNode;

/// Whether a category button stands for one page or opens sub-tabs for several.
enum class CollectionTagType : int { Single = 0, Group = 1 };

/// One category button of the album.
struct TagBtn {
    CollectionTagType tagType = CollectionTagType::Single;
    bool open = false;
    /// The page that the button stands for now.
    std::string name;
    CollectionTagNode* tagNode = nullptr;
    ui::Layout* touchArea = nullptr;
    std::vector<std::string> names;
};

/// The album. Main thread.
class MainCollectionView : public BaseView {
public:
    void initData();
    void jumpCollectionFrame(CollectionChildType page, int itemId);
    /// Null until the item page is built.
    CollectionItemView* itemPage();

    // The frame and its buttons
    static Ref<MainCollectionView> create();
    MainCollectionView();
    void updateFrame(CollectionChildType page);
    void creatChildTag(int index, bool open);
    CollectionChildType checkTagType(int unused = 0) const;
    void updateBtnWaring();
    const std::vector<std::unique_ptr<TagBtn>>& buttons() const { return buttons_; }
    TagBtn* selected() const { return selection_.empty() ? nullptr : selection_.front(); }
    /// The page shown last, or null.
    Node* currentPage() const { return currentPage_; }
    Node* page(CollectionChildType kind) const;
    /// The sub-tabs' touch areas, in order, while a group is open.
    std::vector<ui::Layout*> childTabs() const;
    /// Where button `index` rests with no group open.
    Vec2 homeOf(int index) const;
    /// The page kind of a display name; absent names have none.
    static std::optional<CollectionChildType> kindOf(std::string_view name);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void creatBtnData();
    void creatBtn();
    void tapButton(int index);
    void tapChildTag(int index, const std::string& name);
    void moveButtonsHome(int after);
    std::vector<CollectionChildType> kindsOf(const TagBtn& button) const;

    std::map<int, std::vector<std::string>> groups_;
    std::vector<std::unique_ptr<TagBtn>> buttons_;
    std::deque<TagBtn*> selection_;
    std::vector<Ref<Node>> childTagNodes_;
    std::unordered_map<int, Ref<Node>> pages_;
    Node* currentPage_ = nullptr;
    ui::ScrollView* scroll_ = nullptr;
    Node* frame_ = nullptr;
    float columnTop_ = 0;
};

/// A category button's picture, arrow, label and red dots. Main thread.
class CollectionTagNode : public BaseView {
public:
    static Ref<CollectionTagNode> create();
    void setData(CollectionTagType type, const std::string& name, bool selected, bool warning, bool bigWarning);
    void resetBg(bool selected);
    void switchBtn(bool open);
    void setName(const std::string& name);
    void newItemWarning(bool shown);
    void setBigWarning(bool shown);

protected:
    void initUI() override;
};

}  // namespace kyv
