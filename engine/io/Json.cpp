#include "engine/io/Json.h"

// The library measures the room in its stack by adding to a pointer that is still null.
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#include <rapidjson/internal/stack.h>
#pragma clang attribute pop

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Lasting.h"

namespace engine {

/// Turns the reader's events into a value. Each value is written where it belongs, in its container or as the
/// result, rather than made apart and moved there: a document of many small values spends most of its reading there.
class JsonBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonBuilder> {
public:
    bool Null() {
        place();
        return true;
    }
    bool Bool(bool value) {
        Json& placed = place();
        placed.type_ = Json::Type::Bool;
        placed.integer_ = value ? 1 : 0;
        return true;
    }
    // Numbers come as text, since the library's own conversion misbehaves on extreme exponents.
    bool RawNumber(const char* digits, rapidjson::SizeType length, bool) {
        Json& placed = place();
        std::int64_t integer = 0;
        const auto [end, error] = std::from_chars(digits, digits + length, integer);
        if (error == std::errc() && end == digits + length) {
            placed.type_ = Json::Type::Integer;
            placed.integer_ = integer;
            return true;
        }
        double real = 0;
        std::from_chars(digits, digits + length, real);
        placed.type_ = Json::Type::Real;
        placed.real_ = std::isfinite(real) ? real : 0;
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        Json& placed = place();
        placed.type_ = Json::Type::String;
        placed.text_.assign(text, length);
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        open_.back()->members_.emplace_back().key.assign(text, length);
        return true;
    }
    bool StartObject() { return begin(Json::Type::Object); }
    bool StartArray() { return begin(Json::Type::Array); }
    bool EndObject(rapidjson::SizeType) { return end(); }
    bool EndArray(rapidjson::SizeType) { return end(); }

    Json result;

private:
    static constexpr std::size_t kMaxDepth = 64;

    /// The next value's place, null as yet: the result, the next element of the open array, or the value of the open
    /// object's last member, whose key came before it.
    Json& place() {
        if (open_.empty()) {
            return result;
        }
        Json& container = *open_.back();
        return container.isArray() ? container.items_.emplace_back() : container.members_.back().value;
    }
    // A container stays where it was placed while it is open: its own container takes nothing else meanwhile.
    bool begin(Json::Type type) {
        Json& placed = place();
        placed.type_ = type;
        open_.push_back(&placed);
        return open_.size() <= kMaxDepth;
    }
    bool end() {
        open_.pop_back();
        return true;
    }

    std::vector<Json*> open_;
};

namespace {

struct NullJson : Json {};

void write(rapidjson::Writer<rapidjson::StringBuffer>& writer, const Json& value) {
    const auto writeText = [&](const std::string& text) {
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    };
    if (value.isBool()) {
        writer.Bool(value.asBool());
    } else if (value.isInteger()) {
        writer.Int64(value.asInt64());
    } else if (value.isNumber()) {
        writer.Double(value.asDouble());
    } else if (value.isString()) {
        writeText(value.asString());
    } else if (value.isArray()) {
        writer.StartArray();
        for (const Json& item : value.items()) {
            write(writer, item);
        }
        writer.EndArray();
    } else if (value.isObject()) {
        writer.StartObject();
        for (const auto& [key, member] : value.members()) {
            writeText(key);
            write(writer, member);
        }
        writer.EndObject();
    } else {
        writer.Null();
    }
}

}  // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(Type type, std::int64_t integer) : type_(type), integer_(integer) {}
Json::Json(double value) : type_(Type::Real), real_(std::isfinite(value) ? value : 0) {}
Json::Json(std::string value) : type_(Type::String), text_(std::move(value)) {}
Json::Json(std::string_view value) : type_(Type::String), text_(value) {}
Json::Json(const char* value) : type_(Type::String), text_(value) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json& other) { return *this = Json(other); }
Json& Json::operator=(Json&&) noexcept = default;
Json::~Json() = default;

Json Json::array(std::initializer_list<Json> items) {
    Json result(Type::Array, 0);
    result.items_ = items;
    return result;
}

Json Json::object() { return {Type::Object, 0}; }

Json Json::object(std::initializer_list<Member> members) {
    Json result = object();
    result.members_ = members;
    return result;
}

std::optional<Json> Json::tryParse(std::string_view text) {
    JsonBuilder handler;
    // Read in place, from a copy: the reader then writes each text where it found it, rather than a character at a
    // time onto a stack of its own and out again. A text that holds a nul is read from a stream, as it always was.
    if (text.find('\0') == std::string_view::npos) {
        std::string copy(text);
        rapidjson::InsituStringStream inPlace(copy.data());
        constexpr unsigned kInPlace = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;
        if (rapidjson::Reader().Parse<kInPlace>(inPlace, handler).IsError()) {
            return std::nullopt;
        }
        return std::move(handler.result);
    }
    rapidjson::MemoryStream stream(text.data(), text.size());
    if (rapidjson::Reader().Parse<rapidjson::kParseNumbersAsStringsFlag>(stream, handler).IsError()) {
        return std::nullopt;
    }
    return std::move(handler.result);
}

Json Json::parse(std::string_view text) { return tryParse(text).value_or(Json()); }

std::string Json::dump() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer writer(buffer);
    write(writer, *this);
    return {buffer.GetString(), buffer.GetSize()};
}

std::int64_t Json::asInt64(std::int64_t fallback) const {
    if (type_ == Type::Real) {
        return std::abs(real_) < 0x1p63 ? static_cast<std::int64_t>(real_) : fallback;
    }
    return isInteger() ? integer_ : fallback;
}

int Json::asInt(int fallback) const {
    const std::int64_t value = asInt64(fallback);
    return std::in_range<int>(value) ? static_cast<int>(value) : fallback;
}

double Json::asDouble(double fallback) const {
    return type_ == Type::Real ? real_ : isInteger() ? static_cast<double>(integer_) : fallback;
}

float Json::asFloat(float fallback) const {
    const double value = asDouble(fallback);
    return std::abs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : fallback;
}

std::vector<int> Json::asInts() const {
    std::vector<int> values;
    values.reserve(items_.size());
    for (const Json& item : items_) {
        values.push_back(item.asInt());
    }
    return values;
}

std::vector<std::string> Json::asStrings() const {
    std::vector<std::string> values;
    values.reserve(items_.size());
    for (const Json& item : items_) {
        values.push_back(item.asString());
    }
    return values;
}

std::size_t Json::size() const { return items_.size() + members_.size(); }
std::span<const Json> Json::items() const { return items_; }
std::span<const Json::Member> Json::members() const { return members_; }

bool Json::has(std::string_view key) const { return &(*this)[key] != &lasting<NullJson>(); }

const Json& Json::operator[](std::string_view key) const {
    for (const Member& member : members_) {
        if (member.key == key) {
            return member.value;
        }
    }
    return lasting<NullJson>();
}

const Json& Json::element(std::size_t index) const {
    return index < items_.size() ? items_[index] : lasting<NullJson>();
}

Json& Json::push(Json value) {
    if (!isArray()) {
        *this = array();
    }
    items_.push_back(std::move(value));
    return *this;
}

Json& Json::edit(std::string_view key) {
    if (!isObject()) {
        *this = object();
    }
    for (Member& member : members_) {
        if (member.key == key) {
            return member.value;
        }
    }
    members_.push_back({std::string(key), {}});
    return members_.back().value;
}

Json& Json::set(std::string_view key, Json value) {
    edit(key) = std::move(value);
    return *this;
}

void Json::erase(std::string_view key) {
    std::erase_if(members_, [&](const Member& member) { return member.key == key; });
}

bool Json::operator==(const Json& other) const {
    const auto sameMember = [](const Member& a, const Member& b) { return a.key == b.key && a.value == b.value; };
    return type_ == other.type_ && integer_ == other.integer_ && real_ == other.real_ && text_ == other.text_ &&
           items_ == other.items_ &&
           std::equal(members_.begin(), members_.end(), other.members_.begin(), other.members_.end(), sameMember);
}

}  // namespace engine
