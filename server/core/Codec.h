/*
 * Chooses at compile time, from a type's form, how a value is written to JSON, read from it, or
 * compared with it. encode, decode and misfit each test the forms in nearly the same order and
 * call themselves for members and elements. For a struct, its one fields method is run with a
 * writer, a reader or a checker, so the three cannot disagree about names. decode does not
 * complain about a wrong shape, so misfit has to come first for JSON that may not fit.
 */
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/io/Json.h"

/// Turns saved state into JSON and back. It knows numbers, flags, texts, enumerations, `Json`, optionals, pairs,
/// arrays, vectors, sets, maps, and structs that name their fields:
///
///     void fields(auto& field) { field("id", id)("amount", amount); }
///
/// A field that an older save lacks keeps its initial value. `misfit` tells JSON of another shape, which `decode` would
/// read as zeros and blanks.
namespace server::codec {

using engine::Json;

// Declared ahead because the field visitors below call encode and decode, which in turn use the
// visitors.
template <class T>
Json encode(const T& value);
template <class T>
void decode(const Json& json, T& value);

// Gathers the members into an object. Returning itself is what lets a fields method chain its
// calls.
struct FieldWriter {
    Json json = Json::object();

    FieldWriter& operator()(std::string_view name, const auto& value) {
        json.set(name, encode(value));
        return *this;
    }
};

// Refers to the JSON without copying it, so the JSON must outlive the reader.
struct FieldReader {
    const Json& json;

    FieldReader& operator()(std::string_view name, auto& value) {
        // Without this test, a field added since the save was written would lose the initial value
        // its struct gives it.
        if (json.has(name)) {
            decode(json[name], value);
        }
        return *this;
    }
};

// A struct counts as a record when its fields method accepts a reader. This is tested before the
// other forms, so a record that happens to have a member named second is not taken for a pair.
template <class T>
concept Record = requires(T value, FieldReader reader) { value.fields(reader); };
// A type without a value_type simply fails the test. A vector of int has one, but is not the same
// type as an optional int, so it fails too.
template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept Pair = requires(T value) { value.second; };

template <class T>
Json encode(const T& value) {
    if constexpr (Record<T>) {
        FieldWriter writer;
        // The cast is sound as long as fields does nothing but pass its members on: the writer
        // takes them as const.
        const_cast<T&>(value).fields(writer);  // One list of fields serves both directions.
        return std::move(writer.json);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(value);
    } else if constexpr (Optional<T>) {
        // An empty optional becomes null, and decode turns null back into an empty one.
        return value ? encode(*value) : Json();
    } else if constexpr (Pair<T>) {
        return Json::array({encode(value.first), encode(value.second)});
    } else if constexpr (std::is_constructible_v<Json, T>) {
        // Numbers, flags, texts and Json itself end here. Enumerations were taken out above,
        // because an enum class does not convert by itself.
        return Json(value);
    } else {
        Json list = Json::array();
        // The elements of a map are pairs, so {1: 5} is written as [[1,5]]. That allows keys that
        // are not texts, which a JSON object could not have.
        for (const typename T::value_type& element : value) {
            list.push(encode(element));
        }
        return list;
    }
}

template <class T>
void decodeElements(const Json& json, T& container) {
    if constexpr (requires { std::tuple_size<T>::value; }) {
        // Stops at the shorter of the two. [7,8] read into an array of three leaves the third
        // element as it was, and elements beyond the array's size are ignored.
        for (std::size_t i = 0; i < container.size() && i < json.size(); ++i) {
            decode(json[i], container[i]);
        }
    } else {
        // The saved list replaces what the container held at first and is not added to it.
        container.clear();
        for (const Json& item : json.items()) {
            if constexpr (requires { typename T::mapped_type; }) {
                // A map's own element has a const key, which could not be read into, so the key is
                // read on its own. If a key occurs twice, the later value is read over the earlier
                // one.
                typename T::key_type key{};
                decode(item[0], key);
                decode(item[1], container[key]);
            } else {
                typename T::value_type element{};
                decode(item, element);
                // Inserting at the end works for both vectors and sets: a vector appends, while a
                // set takes the position as a hint, keeps its order and drops duplicates.
                container.insert(container.end(), std::move(element));
            }
        }
    }
}

template <class T>
void decode(const Json& json, T& value) {
    if constexpr (Record<T>) {
        FieldReader reader{json};
        value.fields(reader);
    } else if constexpr (std::same_as<T, Json>) {
        value = json;
    } else if constexpr (std::same_as<T, bool>) {
        // Must come before the whole numbers, since bool is an integral type too.
        value = json.asBool();
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        // The cast would silently cut a number that is too large. misfit refuses such a number
        // beforehand.
        value = static_cast<T>(json.asInt64());
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(json.asDouble());
    } else if constexpr (std::same_as<T, std::string>) {
        value = json.asString();
    } else if constexpr (Optional<T>) {
        value.reset();
        if (!json.isNull()) {
            // The optional is given a blank value first, so that there is something to read into.
            decode(json, value.emplace(typename T::value_type{}));
        }
    } else if constexpr (Pair<T>) {
        decode(json[0], value.first);
        decode(json[1], value.second);
    } else {
        decodeElements(json, value);
    }
}

/// Where saved JSON differs in kind from what it is read into: "stacks[2].amount is not a whole number".
struct Misfit {
    /// Empty for the whole.
    std::string path;
    // A view, not a copy: it must point to text that outlives the misfit, as the literals used
    // here do.
    std::string_view kind;

    std::string text() const { return fmt::format("{} is not {}", path.empty() ? "the whole" : path, kind); }
    /// The same, seen from the member or element `step` up.
    Misfit within(std::string step) && {
        // A path is built from the inside out. "amount" within "[2]" gets a dot and becomes
        // "[2].amount". That within "stacks" begins with a bracket and gets none:
        // "stacks[2].amount".
        const bool joined = path.empty() || path.starts_with('[');
        return {std::move(step) + (joined ? "" : ".") + path, kind};
    }
};

template <class T>
std::optional<Misfit> misfit(const Json& json);

// Visits fields as the reader does but uses each value for its type alone. Once something is
// found, later fields are passed over, so the first misfit in the order of fields is the one
// reported.
struct FieldChecker {
    const Json& json;
    std::optional<Misfit> found{};

    FieldChecker& operator()(std::string_view name, auto& value) {
        if (!found && json.has(name)) {
            if (std::optional<Misfit> inner = misfit<std::remove_cvref_t<decltype(value)>>(json[name])) {
                found = std::move(*inner).within(std::string(name));
            }
        }
        return *this;
    }
};

// The length is not compared with that of a fixed array, so a shorter or longer list fits. A state
// that needs an exact number of elements has to say so in its own misfit.
template <class T>
std::optional<Misfit> elementsMisfit(const Json& json) {
    if (!json.isArray()) {
        return Misfit{{}, "a list"};
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& element = json[i];
        std::optional<Misfit> inner;
        if constexpr (requires { typename T::mapped_type; }) {
            // The size is tested before [0] and [1] are looked at. A bad key or value is reported
            // with the position of its entry, such as "[3]", without telling which half it was.
            inner = element.isArray() && element.size() == 2 ? misfit<typename T::key_type>(element[0])
                                                             : Misfit{{}, "a pair"};
            if (!inner) {
                inner = misfit<typename T::mapped_type>(element[1]);
            }
        } else {
            inner = misfit<typename T::value_type>(element);
        }
        if (inner) {
            return std::move(*inner).within(fmt::format("[{}]", i));
        }
    }
    return std::nullopt;
}

/// The first place where the JSON cannot be read as a `T`. Nothing when it fits. A missing member fits, since an older
/// save may lack it.
template <class T>
std::optional<Misfit> misfit(const Json& json) {
    const auto unless = [](bool fits, std::string_view kind) {
        return fits ? std::nullopt : std::optional<Misfit>(Misfit{{}, kind});
    };
    if constexpr (Record<T>) {
        if (!json.isObject()) {
            return Misfit{{}, "an object"};
        }
        FieldChecker checker{json};
        // A blank T is made just to have members to visit, so a record must be constructible from
        // nothing.
        T{}.fields(checker);
        return checker.found;
    } else if constexpr (std::same_as<T, Json>) {
        return std::nullopt;
    } else if constexpr (std::same_as<T, bool>) {
        return unless(json.isBool(), "a flag");
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using Number =
            typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        // Held against the exact type: for an unsigned 8-bit member 255 fits and 256 does not. An
        // enumeration is checked by its underlying type, so a number in range fits even if no
        // enumerator has it.
        return unless(json.isInteger() && std::in_range<Number>(json.asInt64()), "a whole number in range");
    } else if constexpr (std::is_floating_point_v<T>) {
        return unless(json.isNumber(), "a number");
    } else if constexpr (std::same_as<T, std::string>) {
        return unless(json.isString(), "a text");
    } else if constexpr (Optional<T>) {
        // Null fits any optional; anything else must fit the type inside.
        return json.isNull() ? std::nullopt : misfit<typename T::value_type>(json);
    } else if constexpr (Pair<T>) {
        // The size is settled first, so that both halves exist when they are checked below.
        if (!json.isArray() || json.size() != 2) {
            return Misfit{{}, "a pair"};
        }
        if (std::optional<Misfit> inner = misfit<typename T::first_type>(json[0])) {
            return std::move(*inner).within("[0]");
        }
        if (std::optional<Misfit> inner = misfit<typename T::second_type>(json[1])) {
            return std::move(*inner).within("[1]");
        }
        return std::nullopt;
    } else {
        return elementsMisfit<T>(json);
    }
}

}  // namespace server::codec
