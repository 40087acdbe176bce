#pragma once

#include "engine/net/HttpClient.h"
#include "foundation/ui/BaseView.h"

namespace kyv {

/// Login by phone number and code. Main thread.
class LoginPhoneView : public BaseView {
public:
    static Ref<LoginPhoneView> create();

    void update(float dt) override;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    std::string entered(std::string_view field);
    bool checkAgreed() const;
    void setRegisterLook(bool registering);
    void challengeCallback();
    void logIn();
    void loginRequestComplete(const net::HttpResponse& response);

    net::HttpClient http_;
    /// Seconds until a new code may be asked for; below 0 it may.
    float countdown_ = -1;
    bool agreed_ = false;
};

}  // namespace kyv
