/*
 * Holds a JSON value as a type tag plus the one storage member that the tag names, and converts it
 * from and to text with rapidjson. Parsing feeds the reader's events to JsonBuilder, which
 * assembles the tree; dump walks the tree recursively into a writer. Reading is lenient: a wrong
 * type, a missing key or an index out of range gives a fallback or a shared null, never an error.
 * Editing turns a value of another type into the container it needs. The storage members are built
 * and destroyed by hand, so the tag must always match the one that is alive.
 */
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
#include <iterator>
#include <limits>
#include <memory>

#include "engine/core/Lasting.h"

namespace engine {

/// Turns the reader's events into a value. The elements and members of the open containers wait on two stacks, and
/// each container takes its own at its end, in a list of just their number: a document of many small containers
/// spends most of its reading on their lists' room.
class JsonBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonBuilder> {
public:
    bool Null() {
        place();
        return true;
    }
    // place() hands out a null, which holds no string or list, so the tag and the number can be
    // overwritten directly.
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
        // Integer only if the whole text was consumed without overflow: 12 is an integer, while
        // 1.0 stops at the point and 9223372036854775808 is one too large, so both become reals.
        if (error == std::errc() && end == digits + length) {
            placed.type_ = Json::Type::Integer;
            placed.integer_ = integer;
            return true;
        }
        double real = 0;
        std::from_chars(digits, digits + length, real);
        placed.type_ = Json::Type::Real;
        // A number beyond the range of a double, such as 1e400, becomes 0 rather than infinity,
        // which JSON could not write back.
        placed.real_ = std::isfinite(real) ? real : 0;
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        Json& placed = place();
        // The string is built before the tag is set. Should the allocation throw, the value is
        // still null and its destructor leaves the unbuilt string alone.
        std::construct_at(&placed.text_, text, length);
        placed.type_ = Json::Type::String;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        // The member waits with a null value until the next event fills it through place() or
        // placeFinished().
        members_.emplace_back().key.assign(text, length);
        return true;
    }
    bool StartObject() { return begin(Json::Type::Object); }
    bool StartArray() { return begin(Json::Type::Array); }
    bool EndObject(rapidjson::SizeType) {
        Json finished(Json::Type::Object, 0);
        // take also closes this container, so placeFinished then sees the parent as the innermost
        // one. The two calls cannot change places.
        finished.members_ = take(members_);
        placeFinished(std::move(finished));
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        Json finished(Json::Type::Array, 0);
        finished.items_ = take(items_);
        placeFinished(std::move(finished));
        return true;
    }

    Json result;

private:
    // Returning false from begin makes the reader stop with an error, so 64 nested containers
    // parse and a 65th fails the whole text. This also bounds the recursion over parsed values.
    static constexpr std::size_t kMaxDepth = 64;

    struct Open {
        bool isArray;
        /// Where its elements or members begin on their stack.
        std::size_t first;
    };

    /// The next value's place, null as yet: the result, the next element of the open array, or the value of the open
    /// object's last member, whose key came before it.
    Json& place() {
        if (open_.empty()) {
            return result;
        }
        // The reference holds only until the next push onto the same stack, so each caller fills
        // it at once.
        return open_.back().isArray ? items_.emplace_back() : members_.back().value;
    }
    void placeFinished(Json&& finished) {
        if (open_.empty()) {
            result = std::move(finished);
        } else if (open_.back().isArray) {
            items_.push_back(std::move(finished));
        } else {
            // The waiting value is still null, as adopt requires.
            members_.back().value.adopt(std::move(finished));
        }
    }
    bool begin(Json::Type type) {
        const bool isArray = type == Json::Type::Array;
        // Notes the height of the stack before any child arrives; everything above that mark
        // belongs to this container.
        open_.push_back({isArray, isArray ? items_.size() : members_.size()});
        return open_.size() <= kMaxDepth;
    }
    /// The innermost container's elements or members, off their stack; it is no longer open.
    template <class T>
    std::vector<T> take(std::vector<T>& stack) {
        // For [1,[2,3]] the inner array opens at mark 1 and the stack grows to 1, 2, 3. At its end
        // 2 and 3 are moved out, leaving 1, and the finished [2,3] is pushed back beside it for
        // the outer array to take.
        const auto first = stack.begin() + static_cast<std::ptrdiff_t>(open_.back().first);
        open_.pop_back();
        std::vector<T> taken(std::make_move_iterator(first), std::make_move_iterator(stack.end()));
        stack.erase(first, stack.end());
        return taken;
    }

    std::vector<Open> open_;
    std::vector<Json> items_;
    std::vector<Json::Member> members_;
};

namespace {

// A type of its own gives the shared null its own lasting instance, which has() recognises by
// address.
struct NullJson : Json {};
struct EmptyJsonText : std::string {};

void write(rapidjson::Writer<rapidjson::StringBuffer>& writer, const Json& value) {
    const auto writeText = [&](const std::string& text) {
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    };
    if (value.isBool()) {
        writer.Bool(value.asBool());
    } else if (value.isInteger()) {
        // Tested before the general number, so that a large integer is written exactly and not by
        // way of a double.
        writer.Int64(value.asInt64());
    } else if (value.isNumber()) {
        // The writer refuses infinities and NaN; the constructor and the parser both replace them
        // with 0.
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

Json::Json() {}
Json::Json(std::nullptr_t) {}
// Containers need their list constructed, which become does; other types just keep the integer.
// Not meant for String or Real, whose storage it would leave unset.
Json::Json(Type type, std::int64_t integer) : integer_(integer) {
    if (type == Type::Array || type == Type::Object) {
        become(type);
    } else {
        type_ = type;
    }
}
Json::Json(double value) : type_(Type::Real), real_(std::isfinite(value) ? value : 0) {}
Json::Json(std::string value) : type_(Type::String), text_(std::move(value)) {}
Json::Json(std::string_view value) : type_(Type::String), text_(value) {}
Json::Json(const char* value) : type_(Type::String), text_(value) {}

// Only the storage that the tag names is alive, so only that one may be copied; a container copies
// its whole subtree.
Json::Json(const Json& other) : type_(other.type_) {
    switch (type_) {
        case Type::String: std::construct_at(&text_, other.text_); break;
        case Type::Array: std::construct_at(&items_, other.items_); break;
        case Type::Object: std::construct_at(&members_, other.members_); break;
        case Type::Real: real_ = other.real_; break;
        default: integer_ = other.integer_;
    }
}

Json::Json(Json&& other) noexcept { adopt(std::move(other)); }

// The copy is complete before the old content is released, so a failed allocation leaves this
// value as it was.
Json& Json::operator=(const Json& other) { return *this = Json(other); }

// By way of a value of its own, since what is moved here may lie within what this held.
Json& Json::operator=(Json&& other) noexcept {
    if (this != &other) {
        // When an array is assigned its own first element, release() would destroy that element
        // before it was read; here it has already moved out.
        Json moved(std::move(other));
        release();
        adopt(std::move(moved));
    }
    return *this;
}

void Json::release() {
    switch (type_) {
        case Type::String: std::destroy_at(&text_); break;
        case Type::Array: std::destroy_at(&items_); break;
        case Type::Object: std::destroy_at(&members_); break;
        default: break;
    }
    type_ = Type::Null;
    // Equality compares this number for nulls too, so a value that once held something must go
    // back to 0 to equal a fresh null.
    integer_ = 0;
}

// What is moved from keeps its type, emptied, as a string or a list does.
void Json::adopt(Json&& other) noexcept {
    // This value must hold no string or list beforehand, because the new one is constructed over
    // the storage without destroying anything. Callers use it on a fresh value or after release().
    switch (other.type_) {
        case Type::String: std::construct_at(&text_, std::move(other.text_)); break;
        case Type::Array: std::construct_at(&items_, std::move(other.items_)); break;
        case Type::Object: std::construct_at(&members_, std::move(other.members_)); break;
        case Type::Real: real_ = other.real_; break;
        default: integer_ = other.integer_;
    }
    type_ = other.type_;
}

// Has the same precondition as adopt: whatever was alive here must already be gone.
void Json::become(Type type) {
    switch (type) {
        case Type::String: std::construct_at(&text_); break;
        case Type::Array: std::construct_at(&items_); break;
        case Type::Object: std::construct_at(&members_); break;
        case Type::Real: real_ = 0; break;
        default: integer_ = 0;
    }
    type_ = type;
}

const std::string& Json::noText() { return lasting<EmptyJsonText>(); }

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
        // The in-place reader overwrites its buffer and needs the nul that ends a std::string. The
        // builder copies each text out, so this buffer may go when the function returns.
        std::string copy(text);
        rapidjson::InsituStringStream inPlace(copy.data());
        // Numbers as strings is what routes them to RawNumber.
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

// Damaged text and the text null give the same result; tryParse tells them apart.
Json Json::parse(std::string_view text) { return tryParse(text).value_or(Json()); }

std::string Json::dump() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer writer(buffer);
    write(writer, *this);
    return {buffer.GetString(), buffer.GetSize()};
}

std::int64_t Json::asInt64(std::int64_t fallback) const {
    if (type_ == Type::Real) {
        // Reals are cut toward zero, 2.9 to 2 and -2.9 to -2. From 2^63 on the cast would be
        // undefined, so the fallback is returned.
        return std::abs(real_) < 0x1p63 ? static_cast<std::int64_t>(real_) : fallback;
    }
    return isInteger() ? integer_ : fallback;
}

int Json::asInt(int fallback) const {
    const std::int64_t value = asInt64(fallback);
    // A value outside int gives the fallback instead of wrapping: 5000000000 does not fit in 32
    // bits.
    return std::in_range<int>(value) ? static_cast<int>(value) : fallback;
}

double Json::asDouble(double fallback) const {
    return type_ == Type::Real ? real_ : isInteger() ? static_cast<double>(integer_) : fallback;
}

float Json::asFloat(float fallback) const {
    const double value = asDouble(fallback);
    return std::abs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : fallback;
}

// An element that is no number still adds an entry, asInt's default, so positions match those of
// the array. Anything but an array gives an empty list.
std::vector<int> Json::asInts() const {
    std::vector<int> values;
    values.reserve(items().size());
    for (const Json& item : items()) {
        values.push_back(item.asInt());
    }
    return values;
}

std::vector<std::string> Json::asStrings() const {
    std::vector<std::string> values;
    values.reserve(items().size());
    for (const Json& item : items()) {
        values.push_back(item.asString());
    }
    return values;
}

std::size_t Json::size() const { return isArray() ? items_.size() : isObject() ? members_.size() : 0; }
// Empty for anything but an array, so callers can loop without asking for the type first.
std::span<const Json> Json::items() const {
    return isArray() ? std::span<const Json>(items_) : std::span<const Json>();
}
std::span<const Json::Member> Json::members() const {
    return isObject() ? std::span<const Member>(members_) : std::span<const Member>();
}

// Compares addresses, not values, so a key that is present with the value null counts as there.
bool Json::has(std::string_view key) const { return &(*this)[key] != &lasting<NullJson>(); }

// Searches in order and stops at the first match: in {"a":1,"a":2} the key gives 1. The reference
// lasts only until the object is changed.
const Json& Json::operator[](std::string_view key) const {
    for (const Member& member : members()) {
        if (member.key == key) {
            return member.value;
        }
    }
    return lasting<NullJson>();
}

const Json& Json::element(std::size_t index) const {
    return isArray() && index < items_.size() ? items_[index] : lasting<NullJson>();
}

Json& Json::push(Json value) {
    // Whatever a value of another type held is discarded here.
    if (!isArray()) {
        *this = array();
    }
    items_.push_back(std::move(value));
    return *this;
}

// Returns the member's value, adding a null one at the end if the key is new. Adding another key
// may move the members, so the reference must not be kept across a second edit.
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
    if (!isObject()) {
        return;
    }
    // Removes every member with the key, so that an earlier duplicate cannot uncover a later one.
    std::erase_if(members_, [&](const Member& member) { return member.key == key; });
}

bool Json::operator==(const Json& other) const {
    const auto sameMember = [](const Member& a, const Member& b) { return a.key == b.key && a.value == b.value; };
    // Types are compared first, so the integer 1 and the real 1.0 are not equal.
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case Type::Real: return real_ == other.real_;
        case Type::String: return text_ == other.text_;
        case Type::Array: return items_ == other.items_;
        case Type::Object:
            // Members are compared in order: {"a":1,"b":2} differs from {"b":2,"a":1}.
            return std::equal(members_.begin(), members_.end(), other.members_.begin(), other.members_.end(),
                              sameMember);
        default: return integer_ == other.integer_;
    }
}

}  // namespace engine
