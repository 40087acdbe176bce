#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The developers' panel. The server decides whether it honours what is asked. Main thread.
class DebugLayer : public BaseView {
public:
    static Ref<DebugLayer> create();

protected:
    void bindEvents() override;

private:
    int numberIn(std::string_view field);
    static void sendDEV_REWARD();
    void DEV_ADD_ITEM();
};

}  // namespace kyv
