/*
 * Turns the table's rows into entries keyed by portrait kind and id together, so that a card and
 * an NPC with the same id stay apart, and answers size and offset lookups from them.
 */
#include "systems/cards/SpinePosDataProvider.h"

#include <optional>

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"

namespace kyv {

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void SpinePosDataProvider::init() {
    static std::optional<SpinePosDataProvider> provider;
    instance = &provider.emplace();
}

void SpinePosDataProvider::loadJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "SpinePosData", "id");
        if (!key) {
            continue;
        }
        SpinePosData entry;
        entry.id = *key;
        entry.kind = static_cast<SpineType>(row["type"].asInt());
        entry.width = row["width"].asFloat();
        entry.height = row["height"].asFloat();
        for (const auto& [anchor, offset] : row["AnchorPointMap"].members()) {
            entry.anchors[leadingInt(anchor)] = offset.asFloat();
        }
        // A later row with the same kind and id replaces the earlier one. Entries of a previous
        // load otherwise stay.
        entries_[{entry.kind, entry.id}] = entry;
    }
}

const SpinePosData* SpinePosDataProvider::getPosData(SpineType kind, int id) const {
    return findValue(entries_, {kind, id});
}

float SpinePosDataProvider::getPosY(SpineType kind, int id, int anchor) const {
    const SpinePosData* entry = getPosData(kind, id);
    // The sign is flipped: a stored offset of 12 gives -12. A portrait without an entry is not
    // shifted.
    return entry ? -valueOr(entry->anchors, anchor) : 0;
}

}  // namespace kyv
