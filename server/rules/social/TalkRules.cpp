#include <fmt/format.h>

#include "engine/core/Utf8.h"
#include "server/core/Rules.h"
#include "server/rules/progress/Records.h"
#include "server/rules/social/Friends.h"
#include "server/rules/social/Neighbours.h"

// Chat between friends. Each of the two keeps its own copy of their conversation, and both change in one request.
namespace server {
namespace {

/// Lines kept for each conversation.
constexpr std::size_t kLinesKept = 100;
/// As many as the chat's text field takes, in characters.
constexpr std::size_t kLongestLine = 20;
/// The kind of the unread mark of a conversation, whose id is the partner's user id.
constexpr int kTalkMark = 7;

struct Conversations {
    static constexpr std::string_view kSection = "talks";

    struct Line {
        std::string content;
        std::int64_t time = 0;
        int senderId = 0;

        void fields(auto& field) { field("content", content)("time", time)("sender", senderId); }
    };

    /// By partner, oldest line first.
    std::map<int, std::vector<Line>> byPartner;

    void fields(auto& field) { field("byPartner", byPartner); }
};

Json describeLine(const Conversations::Line& line) {
    return Json::object(
        {{"content", line.content}, {"contentType", 0}, {"type", 0}, {"time", line.time}, {"senderId", line.senderId}});
}

void keep(Request& request, int partner, const Conversations::Line& line) {
    std::vector<Conversations::Line>& lines = request.edit<Conversations>().byPartner[partner];
    lines.push_back(line);
    if (lines.size() > kLinesKept) {
        lines.erase(lines.begin(), lines.end() - kLinesKept);
    }
}

// The latest conversation first.
void listPartners(Request& request) {
    std::vector<std::pair<std::int64_t, int>> partners;
    for (const auto& [partner, lines] : request.read<Conversations>().byPartner) {
        if (!lines.empty()) {
            partners.emplace_back(lines.back().time, partner);
        }
    }
    std::ranges::stable_sort(partners, std::greater{}, &std::pair<std::int64_t, int>::first);
    Json list = Json::array();
    for (const auto& [time, partner] : partners) {
        Json user = describeUser(request, partner);
        user.set("alreadySendFriendCoin", sentCoinToday(request, partner));
        list.push(Json::object({{"id", partner}, {"userInfo", std::move(user)}}));
    }
    request.reply(list);
}

void listLines(Request& request) {
    const int partner = request.arguments.integer();
    Json list = Json::array();
    const auto& conversations = request.read<Conversations>().byPartner;
    if (const auto found = conversations.find(partner); found != conversations.end()) {
        for (const Conversations::Line& line : found->second) {
            list.push(describeLine(line));
        }
    }
    request.reply(list);
}

// The text is the last field and stands as it was typed, commas and line breaks included.
void say(Request& request) {
    const int partner = request.arguments.integer();
    const std::string_view text = request.arguments.text();
    require(partner != request.userId() && request.read<Friendships>().isFriend(partner), "they are no friends");
    require(!text.empty() && engine::utf8::length(text) <= kLongestLine, "no fit line");
    const Conversations::Line line{std::string(text), request.now, request.userId()};
    keep(request, partner, line);
    Request& heard = request.onAccount(partner);
    keep(heard, request.userId(), line);
    heard.edit<Marks>().values[fmt::format("{}:{}", kTalkMark, request.userId())] = Marks::kUnread;
    heard.push(Command::MessageCallback, describeLine(line));
    request.reply("OK");
}

}  // namespace

/// A neighbour answers a player's line with one of its own.
void answerTheLine(Request& neighbour, const Neighbours::Heard& heard, std::vector<std::string>& sends) {
    static constexpr std::string_view kAnswers[] = {"你好呀！", "今天的收成不错吧？", "有空来我家坐坐。",
                                                    "好的，回头见！"};
    const std::optional<Json> line = Json::tryParse(heard.payload);
    const int sender = line && line->isObject() ? (*line)["senderId"].asInt() : 0;
    if (sender == 0 || Neighbours::isNeighbour(sender)) {
        return;
    }
    const auto& conversations = neighbour.read<Conversations>().byPartner;
    const auto found = conversations.find(sender);
    const std::size_t said = found == conversations.end() ? 0 : found->second.size();
    sends.push_back(fmt::format("{:04} {},{}", static_cast<int>(Command::SendMessage), sender,
                                kAnswers[said / 2 % std::size(kAnswers)]));
}

void addTalkRules(Rules& rules) {
    rules.on(Command::GetTalkList, listPartners);
    rules.on(Command::GetMessageList, listLines);
    rules.answered(Command::SendMessage, say);
}

}  // namespace server
