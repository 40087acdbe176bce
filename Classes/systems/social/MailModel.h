#pragma once

#include "foundation/Common.h"

namespace kyv {

/// The player's system mail. Main thread.
class MailModel {
public:
    static MailModel* getInstance();

    void reqGetMailList();
    /// How many are unread.
    int getNewMail() const;
};

}  // namespace kyv
