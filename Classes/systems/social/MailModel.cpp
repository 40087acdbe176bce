#include "systems/social/MailModel.h"

namespace kyv {

MailModel* MailModel::getInstance() {
    static MailModel instance;
    return &instance;
}

void MailModel::reqGetMailList() { NOT_BUILT("social"); }

int MailModel::getNewMail() const {
    NOT_BUILT("social");
    return 0;
}

}  // namespace kyv
