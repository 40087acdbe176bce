#pragma once

#include <optional>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

struct Mail;
class RewardNode;

/// A row of the mail list: the title, the date sent, and a picture of whether the reward waits. Main thread.
class MailNode : public BaseView {
public:
    static Ref<MailNode> create();

    void setData(const Mail& mail);
    /// As the row looks once the mail is opened; takes the mail as it was before.
    void readMail(const Mail& mail);
    /// As the row looks once the reward is received.
    void getReward(const Mail& mail);
};

/// The system mail: the list on the left, and for the selected mail its letter, validity and reward, with receiving
/// and deleting. It rebuilds itself whenever the mail model's list changes. Main thread.
class NewMailView : public BaseView {
public:
    static Ref<NewMailView> create();

    void initData();
    void selectData(int id, bool markRead);
    void selectIconPos(Vec2 position);
    /// The server has paid the reward of `mailId`, which a single receipt asked for.
    void getRewardCallback(int mailId);
    void itemDesHandler(int itemId, Vec2 position);

    void receiveAll();
    void getReward();
    void deleteMail();
    void deleteAllMail();

    std::optional<int> selectedMail() const { return selected_; }
    const std::vector<Ref<RewardNode>>& rewardCells() const { return rewardCells_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void showReward(const Mail& mail);
    MailNode* rowOf(int mailId) const;

    std::optional<int> selected_;
    std::vector<std::pair<int, Ref<MailNode>>> rows_;
    std::vector<Ref<RewardNode>> rewardCells_;
    Ref<Node> sourcePopup_;
    float letterHeight_ = 0;
};

}  // namespace kyv
