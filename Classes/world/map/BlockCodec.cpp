/*
 * Unpacks a server grid into cell records, twelve bytes to a cell; empty input gives an empty
 * grid, a broken length gives none.
 */
#include "world/map/BlockCodec.h"

namespace kyv {

std::optional<std::vector<MAPBLOCK>> decodeBlocks(std::string_view bytes) {
    constexpr std::size_t kRecordSize = 12;
    if (bytes.size() % kRecordSize != 0) {
        return std::nullopt;
    }
    std::vector<MAPBLOCK> blocks(bytes.size() / kRecordSize);
    const char* record = bytes.data();
    const auto byte = [&record](int at) { return static_cast<std::uint8_t>(record[at]); };
    // Low byte first: 0x34 followed by 0x12 reads as 0x1234.
    const auto word = [&byte](int at) { return static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8); };
    for (MAPBLOCK& block : blocks) {
        block.blocked = (byte(0) & 0x80) != 0;
        block.blockType = static_cast<BlockType>(byte(0) & 0x7f);
        block.tileType = static_cast<TileType>(byte(1));
        block.objectId = word(2);
        block.noEdit = (byte(4) & 0x80) != 0;
        block.noFarm = (byte(4) & 0x40) != 0;
        // Byte 5 sits above the two low bits of byte 4: 0x02 and 0x03 give 2 + 12 = 14.
        block.roadType = (byte(4) & 3) + byte(5) * 4;
        block.carpetId = word(6);
        block.reserved = word(8);
        block.attachedId = word(10);
        record += kRecordSize;
    }
    return blocks;
}

}  // namespace kyv
