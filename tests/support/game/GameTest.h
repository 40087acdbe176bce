#pragma once

#include "core/MainGame.h"
#include "foundation/ui/UIViewMgr.h"
#include "tests/support/Harness.h"
#include "world/MapBlock.h"

namespace kyv {

/// What `ModelTest` and `Journey` share: ways to look at the game and to touch it.
class GameTest : public test::Harness {
public:
    using Texts = std::vector<std::string>;

    GameTest();

    static MainGame& game() { return *MainGame::instance; }
    static UIViewMgr& views() { return *UIViewMgr::getInstance(); }
    static bool isOpen(UINAME id) { return views().isViewShow(id); }
    /// The test ends with a failure when no such view is open.
    template <class View>
    static View& view(UINAME id) {
        View* found = isOpen(id) ? views().getView<View>(id) : nullptr;
        if (!found) {
            throw std::runtime_error(fmt::format("view {} is not open", static_cast<int>(id)));
        }
        return *found;
    }

    /// The toasts that were queued since the last call.
    Texts takeToasts();
    /// What a showing text widget or label says.
    std::string textOf(std::string_view path);

    /// These wait first for the lock that a newly opened view puts on touches.
    void tap(Vec2 screen);
    void tap(const Node& node);
    void tap(std::string_view path);
    void waitForTouches();
    /// Where the middle of a cell of the current map is in the window.
    static Vec2 cellOnScreen(int col, int row);
    void tapCell(int col, int row) { tap(cellOnScreen(col, row)); }

protected:
    /// Waits, without a frame passing, for what other threads bring about. The test ends if it takes too long.
    static void await(std::string_view what, const std::function<bool()>& condition);

private:
    std::size_t toastsTaken_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, MapCell cell) { return out << cell.col << ',' << cell.row; }

}  // namespace kyv
