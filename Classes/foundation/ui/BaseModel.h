#pragma once

#include "foundation/events/EventListener.h"

namespace kyv {

/// Base of the view models, which read a feature's replies from the frame stream and tell its views. A model names
/// the commands it reads when it binds its readers (`bindNetCommandEventCallBack`). Main thread.
class BaseModel : public Object, public EventListener {
public:
    BaseModel() : EventListener(static_cast<const Object&>(*this)) {}
    static Ref<BaseModel> create() { return make<BaseModel>(); }

    /// Queues an event: its listeners never run inside the call. Any thread.
    template <class... Data>
    void sendEvent(EventName name, Data&&... data) {
        postEvent(name, std::forward<Data>(data)...);
    }
    /// Tells those who called `bindWSCommandEvent` for this command. Any thread.
    void sendReceiveNetEvent(WSCommand command) { postEvent(receiveEventName(command)); }
};

}  // namespace kyv
