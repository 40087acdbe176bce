#include "views/guides/GuideKuang.h"

namespace kyv {

Ref<GuideKuang> GuideKuang::create(Size) {
    NOT_BUILT("guides");
    return make<GuideKuang>();
}

}  // namespace kyv
