#pragma once

#include "foundation/ui/BaseView.h"
#include "systems/friends/FriendModel.h"

namespace kyv {

/// One player on the friends screen: a friend, one who asks to be, or a search result. It keeps its own copy of the
/// record, so a reply that rebuilds the model's lists leaves it whole. Main thread.
class FriendItem : public BaseView {
public:
    enum class CellType { Friend = 1, Asking = 2, Found = 3 };

    static Ref<FriendItem> create();

    void setData(const PublicUserInfo* user, CellType type);
    void setTalkRedPoint(bool on) { setShown("talk_redPoint", on); }
    const PublicUserInfo& user() const { return user_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void showSent();
    void talk();
    void add();

    CellType cellType_ = CellType::Friend;
    PublicUserInfo user_;
};

}  // namespace kyv
