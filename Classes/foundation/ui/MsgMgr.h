#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "foundation/Common.h"

namespace kyv {

inline constexpr Color kToastRed{255, 0, 0};
inline constexpr Color kToastYellow{255, 255, 0};

/// Toasts: a line in the middle of the window that rises and fades. One starts every half second. Main thread.
class MsgMgr {
public:
    static MsgMgr* getInstance();
    /// At the game's end: forgets the waiting toasts and stops, until the next use.
    static void endGame();

    /// A throttled toast is dropped within 2 s of a new text.
    void showMsg(const std::string& text, Color textColor = kWhite, Color outlineColor = kBlack,
                 bool throttled = false);

    void update(float dt);
    void updateMsgState(float dt, float windowSeconds);

private:
    struct Message {
        std::string text;
        Color textColor;
        Color outlineColor;
    };
    static constexpr float kPaceSeconds = 0.5f;

    static constexpr std::string_view kUpdateKey = "MsgMgrUpdate";

    MsgMgr() = default;
    static MsgMgr& shared();
    static void show(const Message& message);

    std::deque<Message> queue_;
    float sinceLastShown_ = kPaceSeconds;
    std::string lastText_;
    bool windowOver_ = false;
    float windowAge_ = 0;
    bool running_ = false;
};

/// The usual toast, outlined in black.
void showToast(const std::string& text, Color textColor = kWhite);
/// For what may happen on every frame, such as walking into an obstacle.
void showThrottledToast(const std::string& text, Color textColor = kWhite);

}  // namespace kyv
