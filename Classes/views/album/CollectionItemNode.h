#pragma once

#include "foundation/ui/BaseView.h"
#include "systems/collection/CollectionSystem.h"

namespace kyv {

/// A cell of the album's item pages: the entry's picture on its background, its name, the number collected and the
/// "new" mark. It takes no touches; the page lays a touch area over it. Main thread.
class CollectionItemNode : public BaseView {
public:
    using State = CollectionSystem::EntryState;

    static Ref<CollectionItemNode> create();

    /// An item. A cell that is filled again takes the whole look of the new state.
    void setData(State state, int itemId);
    void setPetData(State state, int petId);
    void setAnimalData(State state, int animalId);
    /// A half-size cell of a pet's gifts, without amount.
    void setPetGift(int itemId);
    void resetBg(bool selected);
    /// Hides the "new" mark once read.
    void setNewBg(bool read);

    /// Set by a filling in the new state, and kept.
    bool isNew = false;
    int entryId = -1;
    State entryState = State::Missing;

protected:
    void initUI() override;

private:
    void showCreature(const std::string& stem, float scale, Vec2 position, std::string_view animation);
    void showState(State state, int collected, Node* picture);

    /// The scene's own background, which a locked cell shows.
    std::string lockedFrame_;
};

}  // namespace kyv
