#include "tests/support/game/HostileGame.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>

#include "engine/io/Gzip.h"
#include "engine/io/Settings.h"
#include "engine/scene/Scheduler.h"
#include "foundation/events/EventListener.h"
#include "foundation/events/EventMgr.h"
#include "net/Endpoints.h"
#include "net/LuaNetMgr.h"
#include "net/WSManager.h"
#include "systems/furniture/JewelryBoxModel.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "tests/support/game/MapTest.h"
#include "views/cards/ExtractCardModel.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

/// Enough for the boot that follows a reset.
constexpr int kRecoveryFrames = 3000;
/// How many fields of a reply are changed, one at a time.
constexpr std::size_t kFieldsChanged = 6;
constexpr std::size_t kRepliesSpoiled = 2;

std::string nested(std::string_view open, std::string_view close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

/// Where the values of a JSON text or the fields of a list lie, keys left out.
std::vector<std::pair<std::size_t, std::size_t>> valueSpans(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    const bool json = text.starts_with('{') || text.starts_with('[');
    if (!json) {
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find(',', start), text.size());
            spans.emplace_back(start, end);
            start = end + 1;
        }
        return spans;
    }
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        std::size_t end = i + 1;
        if (c == '"') {
            while (end < text.size() && text[end] != '"') {
                end += text[end] == '\\' ? 2 : 1;
            }
            end = std::min(end + 1, text.size());
            const std::size_t next = text.find_first_not_of(" \t\r\n", end);
            if (next == text.npos || text[next] != ':') {
                spans.emplace_back(i, end);
            }
        } else if (std::isdigit(c) || c == '-' || c == 't' || c == 'f' || c == 'n') {
            end = text.find_first_of(",]} \t\r\n", i);
            end = end == text.npos ? text.size() : end;
            spans.emplace_back(i, end);
        }
        i = end;
    }
    return spans;
}

/// Two wrong values for a value of that form.
std::array<std::string_view, 2> replacementsFor(std::string_view value) {
    if (value.starts_with('"')) {
        return {"7", "\"\xe4\xb8\""};
    }
    if (value == "true" || value == "false" || value == "null") {
        return {"\"x\"", "{}"};
    }
    if (value.empty() || std::isdigit(value[0]) || value[0] == '-') {
        return {"-1", "99999999999"};
    }
    return {"", "-2147483648"};
}

}  // namespace

std::vector<WSCommand> HostileGame::commandsHeard() {
    std::vector<WSCommand> commands = WSManager::instance->handledCommands();
    commands.insert(commands.end(), needCacheList.begin(), needCacheList.end());
    for (const int command : LuaNetMgr::getInstance()->registeredCommands()) {
        commands.push_back(static_cast<WSCommand>(command));
    }
    const std::vector<WSCommand> fromStream = EventListener::commandsHeard();
    commands.insert(commands.end(), fromStream.begin(), fromStream.end());
    std::ranges::sort(commands);
    commands.erase(std::ranges::unique(commands).begin(), commands.end());
    return commands;
}

std::vector<std::string> HostileGame::badPayloads() {
    std::vector<std::string> payloads = {
        "",
        "ERROR",
        "OK",
        "null",
        "[]",
        "{}",
        "[{}]",
        "[[]]",
        "[null]",
        R"({"0":{}})",
        "true",
        "\"text\"",
        "abc",
        "1.5",
        ",,,,,,,,",
        "a,b,c,d,e,f,g,h",
        "0",
        "-1",
        "-1,-1,-1,-1,-1,-1,-1,-1",
        "2147483647,2147483647,2147483647,2147483647,2147483647,2147483647",
        "2147483648",
        "-2147483649",
        "99999999999999999999999",
        "1e308",
        "nan,inf,-inf",
        "999999,999999,999999,999999,999999,999999",
        R"({"id":999999,"itemId":999999,"mapId":999999,"x":-1,"y":-1,"amount":-1})",
        R"([{"id":999999,"itemId":999999,"mapId":999999,"x":99999,"y":99999,"amount":2147483647}])",
        R"({"items":[{"itemId":-1,"amount":-1,"index":-1}],"list":{}})",
        nested("[", "]", 100'000),
        nested(R"({"a":)", "}", 20'000),
        "\xff\xfe\xfd",
        "\xe4\xb8",
        R"({"name":"\xe4\xb8","text":"\xc3"})",
        "\xe4\xb8,\xc3,\xff",
        std::string("1\0002", 3),
        // The home farm, and a place on it beyond any number.
        "5,6720," + std::string(100, '8'),
        "5,1e39,-1e39",
    };
    return payloads;
}

const std::string& HostileGame::gzipBomb() {
    // Twice what the game unpacks, fed to the compressor a slice at a time: held whole, with its frame and the
    // compressor's bound beside it, it would take hundreds of megabytes of every process that plays these groups.
    static const std::string bomb = [] {
        const std::string head = frameOf(WSCommand::GET_BACKPACK, "");
        const std::string slice(std::size_t{1} << 20, '[');
        z_stream stream{};
        deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY);
        std::string packed;
        std::array<char, 65536> out;
        const auto feed = [&](std::string_view bytes, int flush) {
            stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
            stream.avail_in = static_cast<uInt>(bytes.size());
            do {
                stream.next_out = reinterpret_cast<Bytef*>(out.data());
                stream.avail_out = out.size();
                deflate(&stream, flush);
                packed.append(out.data(), out.size() - stream.avail_out);
            } while (stream.avail_out == 0);
        };
        feed(head, Z_NO_FLUSH);
        for (std::size_t sent = 0; sent < gzip::kDefaultLimit * 2; sent += slice.size()) {
            feed(slice, Z_NO_FLUSH);
        }
        feed({}, Z_FINISH);
        deflateEnd(&stream);
        return packed;
    }();
    return bomb;
}

std::string HostileGame::frameOf(WSCommand command, std::string_view payload) {
    return fmt::format("{:04} {}", static_cast<int>(command), payload);
}

std::string HostileGame::withValues(std::string_view text, const std::function<std::string(std::string_view)>& change) {
    std::string result;
    std::size_t done = 0;
    for (const auto& [start, end] : valueSpans(text)) {
        result.append(text.substr(done, start - done));
        result += change(text.substr(start, end - start));
        done = end;
    }
    return result.append(text.substr(std::min(done, text.size())));
}

void HostileGame::enterFarmListening() {
    listening_ =
        EventMgr::getInstance()->bindEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA, [this](const Event& event) {
            if (const auto* text = event.get<std::string>()) {
                const WSFrame frame = readFrame(*text);
                std::vector<std::string>& seen = replies_[frame.command];
                if (!frame.payload.empty() && std::ranges::find(seen, frame.payload) == seen.end()) {
                    seen.emplace_back(frame.payload);
                }
            }
        });
    enterFarm();
    playRound();
}

void HostileGame::playRound() {
    constexpr int kPickaxe = 1001;
    constexpr int kHoe = 2001;
    constexpr int kAxe = 3001;
    constexpr int kCan = 4001;
    constexpr int kSickle = 7001;
    constexpr int kCarrotSeed = 8006;
    constexpr int kShovel = 13001;
    constexpr int kChest = 35001;
    constexpr int kFertiliser = 47001;
    constexpr int kWell = 22004;
    constexpr int kFirstMission = 1001;
    constexpr MapCell kField{57, 17};
    constexpr MapCell kMaple{55, 22};
    constexpr MapCell kRock{53, 20};
    constexpr std::array<MapCell, 3> kGrass{{{53, 19}, {53, 18}, {54, 18}}};
    constexpr MapCell kWellCell{59, 17};
    constexpr MapCell kChestCell{55, 17};
    constexpr MapCell kHomeDoor{50, 14};
    constexpr MapCell kHomeExit{7, 10};
    const auto clear = [this](int tool, MapCell cell) {
        constexpr int kMostBlows = 10;
        const auto occupant = [cell] { return game().currentMap->getMapBlock(cell.col, cell.row)->tileType; };
        for (int blow = 0; occupant() != TileType::None && blow < kMostBlows; ++blow) {
            selectTool(tool).useOn(cell);
        }
    };

    // The album and the achievements, opened from the town menu and closed, so that their answers are spoiled too.
    for (const char* opener : {"collection", "Image_chengjiu"}) {
        if (!isOpen(UINAME::PlayerInfo)) {
            tap("townBtn");
        }
        tap(opener);
        waitForTouches();
        tap(Vec2{12, 12});
    }
    grant(kFertiliser);
    selectTool(kHoe).useOn(kField).selectTool(kCarrotSeed).useOn(kField).selectTool(kCan).useOn(kField);
    selectTool(kFertiliser).useOn(kField).take(kField);
    clear(kAxe, kMaple);
    clear(kPickaxe, kRock);
    for (const MapCell tuft : kGrass) {
        clear(kSickle, tuft);
    }
    runFor(2);
    WSManager::instance->finishMission(kFirstMission);
    for (const auto& [itemId, cell] : {std::pair{kChest, kChestCell}, std::pair{kWell, kWellCell}}) {
        walkTo({cell.col, cell.row + 1});
        face(Direction::Up);
        selectTool(itemId).useTool();
        selectTool(kShovel).useTool();
        runFor(2);
    }
    walkTo(kHomeDoor);
    walkTo(kHomeExit);
    // The draw's pools, its count and a draw, whose replies are then spoiled.
    ExtractCardModel& draws = *ExtractCardModel::getInstance();
    draws.reqGetAllCharacterCardPool();
    draws.reqGetLotteryContext(1);
    draws.reqCharacterCardPoolLottery(1, 1);
    // The list of the jewelry box on the home's table, the account's first, which is then spoiled too.
    constexpr int kFirstBox = 1;
    constexpr int kHome = 101;
    JewelryBoxModel::getInstance()->reqGetJewelryBoxList(kFirstBox, kHome);
    settle();
}

std::vector<WSCommand> HostileGame::unanswered(const std::vector<WSCommand>& commands) const {
    std::vector<WSCommand> left;
    std::ranges::copy_if(commands, std::back_inserter(left),
                         [this](WSCommand command) { return realReplies(command).empty(); });
    return left;
}

std::vector<std::string> HostileGame::realReplies(WSCommand command) const {
    const auto found = replies_.find(command);
    return found == replies_.end() ? std::vector<std::string>{} : found->second;
}

std::vector<std::string> HostileGame::otherReplies() const {
    std::map<char, std::string> longest;
    for (const auto& [command, replies] : replies_) {
        for (const std::string& reply : replies) {
            const char shape = reply.starts_with('{') || reply.starts_with('[') ? reply[0] : ',';
            if (reply.size() > longest[shape].size()) {
                longest[shape] = reply;
            }
        }
    }
    std::vector<std::string> payloads;
    for (const auto& [shape, reply] : longest) {
        payloads.push_back(reply);
    }
    return payloads;
}

std::vector<std::string> HostileGame::spoiledReplies(WSCommand command) const {
    std::vector<std::string> spoiled;
    const std::vector<std::string> replies = realReplies(command);
    for (std::size_t n = 0; n < std::min(replies.size(), kRepliesSpoiled); ++n) {
        const std::string& reply = replies[n];
        spoiled.push_back(reply.substr(0, reply.size() / 2));
        spoiled.push_back(reply.substr(0, reply.size() - 1));
        const auto spans = valueSpans(reply);
        const std::size_t stride = std::max<std::size_t>(1, spans.size() / kFieldsChanged);
        for (std::size_t i = 0; i < spans.size() && i / stride < kFieldsChanged; i += stride) {
            const auto [start, end] = spans[i];
            for (const std::string_view replacement :
                 replacementsFor(std::string_view{reply}.substr(start, end - start))) {
                spoiled.push_back(reply.substr(0, start) + std::string(replacement) + reply.substr(end));
            }
        }
    }
    return spoiled;
}

void HostileGame::receive(std::string_view message) {
    WSManager::instance->receive(message);
    settle();
    recover();
}

void HostileGame::recover() {
    const auto backOnTheFarm = [] {
        return WSManager::instance->connected && game().isLoaded() && !scheduler::hasPosted();
    };
    for (int frames = 0; !backOnTheFarm(); ++frames) {
        if (frames > kRecoveryFrames) {
            throw std::runtime_error(fmt::format("the game stays in state {}", static_cast<int>(game().bootState)));
        }
        if (game().bootState == BootState::WaitForLogin || game().bootState == BootState::WaitForRealName) {
            // As the phone login ends when it succeeds, which also closes the real-name form.
            const std::string token = server().tokenFor(kAccount);
            credentials::store(kTokenKey, token);
            game().loginToken = token;
            game().bootState = BootState::LoginDone;
        } else if (game().bootState == BootState::WaitForRetry && isShowing("btn_yes")) {
            // Told that the account plays elsewhere, the game asks before it logs in again.
            tap("btn_yes");
        }
        step();
    }
}

std::string HostileGame::savedGame() {
    std::string lines;
    const Json saved = server().savedState(kAccount);
    for (const Json::Member& section : saved.members()) {
        lines += fmt::format("{} {}\n", section.key, section.value.asString());
    }
    return lines;
}

std::string HostileGame::describeGame() {
    std::string description;
    for (const auto& [id, map] : game().mapTable) {
        description += fmt::format("map {}\n{}\n", id, test::MapTest::describe(*map));
    }
    for (int slot = 0; slot < Backpack::kMaxSlots; ++slot) {
        if (const Item* item = Backpack::instance->at(slot)) {
            description += fmt::format("slot {}: {} x {}\n", slot, item->itemId, item->amount);
        }
    }
    const MainGame& counters = game();
    description += fmt::format("town {} {}, beauty {}, money {}, jade {}\n", counters.townLevel, counters.townExp,
                               counters.beauty, counters.money, counters.diamond);
    return description;
}

}  // namespace kyv
