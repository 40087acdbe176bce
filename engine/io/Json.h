#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A JSON value that is safe to read whatever it holds: what is missing or of another type reads as 0, false or
/// empty. Members keep their order. Also builds documents: `Json::object({{"id", 3}, {"tags", Json::array({1, 2})}})`.
class Json {
public:
    struct Member;

    Json();
    Json(std::nullptr_t);
    template <std::same_as<bool> B>
    Json(B value) : Json(Type::Bool, value) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Json(I value) : Json(Type::Integer, static_cast<std::int64_t>(value)) {}
    Json(double value);
    Json(std::string value);
    Json(std::string_view value);
    Json(const char* value);
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json() {
        if (type_ >= Type::String) {
            release();
        }
    }

    static Json array(std::initializer_list<Json> items = {});
    static Json object(std::initializer_list<Member> members);
    static Json object();
    /// An array of the elements of any range of numbers, texts or values.
    template <class Range>
    static Json arrayOf(const Range& range) {
        Json result = array();
        for (const auto& element : range) {
            result.push(element);
        }
        return result;
    }

    /// Null when the text is not JSON or nests deeper than 64.
    static Json parse(std::string_view text);
    /// As `parse`, but tells a failure from "null".
    static std::optional<Json> tryParse(std::string_view text);
    /// Compact text.
    std::string dump() const;

    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool asBool(bool fallback = false) const { return isBool() ? integer_ != 0 : fallback; }
    /// Fractions are cut off; a number that does not fit reads as the fallback.
    int asInt(int fallback = 0) const;
    std::int64_t asInt64(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const;
    const std::string& asString() const { return isString() ? text_ : noText(); }
    std::vector<int> asInts() const;
    std::vector<std::string> asStrings() const;

    /// The number of elements or members.
    std::size_t size() const;
    bool has(std::string_view key) const;
    /// Null when there is no such member or element.
    const Json& operator[](std::string_view key) const;
    template <std::integral I>
    const Json& operator[](I index) const {
        return element(static_cast<std::size_t>(index));
    }
    /// The elements of an array. Keep the document in a variable: a temporary ends before a loop over it begins.
    std::span<const Json> items() const;
    std::span<const Member> members() const;

    /// Appends, first becoming an array if this is none. Returns this.
    Json& push(Json value);
    /// Sets a member, first becoming an object if this is none. Returns this.
    Json& set(std::string_view key, Json value);
    /// The member to change in place; it is added as null when missing.
    Json& edit(std::string_view key);
    void erase(std::string_view key);

    bool operator==(const Json& other) const;

private:
    friend class JsonBuilder;
    enum class Type : std::uint8_t { Null, Bool, Integer, Real, String, Array, Object };

    Json(Type type, std::int64_t integer);
    const Json& element(std::size_t index) const;
    static const std::string& noText();
    /// Makes a null value into one of the given type, empty or zero.
    void become(Type type);
    /// Takes what a value holds, this being null.
    void adopt(Json&& other) noexcept;
    void release();

    // Only the member that belongs to the type lives: a value takes little room, and moves cheaply, in its container.
    Type type_ = Type::Null;
    union {
        std::int64_t integer_ = 0;  // also a Bool's 0 or 1
        double real_;
        std::string text_;
        std::vector<Json> items_;
        std::vector<Member> members_;
    };
};

struct Json::Member {
    std::string key;
    Json value;

    bool operator==(const Member&) const = default;
};

}  // namespace engine
