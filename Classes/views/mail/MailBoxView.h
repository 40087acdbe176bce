#pragma once

#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// One tab of the mailbox: an icon, a caption and a mark. Main thread.
class IconNode : public BaseView {
public:
    static Ref<IconNode> create();

    /// `state` 0 shows no mark, 1 the warning mark and 2 the badge with `count`.
    void setData(std::string_view icon, std::string_view caption, int state, int count);
};

/// The mailbox: a tab for each kind of message that the mailbox system reports, which opens that kind's screen and
/// closes the mailbox. It fills itself whenever the mailbox system changes. Main thread.
class MailBoxView : public BaseView {
public:
    static Ref<MailBoxView> create();

    void initData();
    /// Whether the player owns a storehouse order board; keeps its tab's caption and icon to match.
    bool checkDispatherCenter();
    void addDispathCenter();
    void eraseDispathCenter();

    const std::vector<std::string>& captions() const { return captions_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void refresh();
    void open(UINAME id);

    std::vector<std::string> captions_;
    std::vector<std::string> icons_;
};

}  // namespace kyv
