#include "systems/social/TalkModel.h"

namespace kyv {

TalkModel* TalkModel::getInstance() {
    NOT_BUILT("social");
    static TalkModel model;
    return &model;
}

}  // namespace kyv
