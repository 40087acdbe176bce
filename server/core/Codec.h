#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/io/Json.h"

/// Turns saved state into JSON and back. It knows numbers, flags, texts, enumerations, `Json`, optionals, pairs,
/// arrays, vectors, sets, maps, and structs that name their fields:
///
///     void fields(auto& field) { field("id", id)("amount", amount); }
///
/// A field that an older save lacks keeps its initial value.
namespace server::codec {

using engine::Json;

template <class T>
Json encode(const T& value);
template <class T>
void decode(const Json& json, T& value);

struct FieldWriter {
    Json json = Json::object();

    FieldWriter& operator()(std::string_view name, const auto& value) {
        json.set(name, encode(value));
        return *this;
    }
};

struct FieldReader {
    const Json& json;

    FieldReader& operator()(std::string_view name, auto& value) {
        if (json.has(name)) {
            decode(json[name], value);
        }
        return *this;
    }
};

template <class T>
concept Record = requires(T value, FieldReader reader) { value.fields(reader); };
template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept Pair = requires(T value) { value.second; };

template <class T>
Json encode(const T& value) {
    if constexpr (Record<T>) {
        FieldWriter writer;
        const_cast<T&>(value).fields(writer);  // One list of fields serves both directions.
        return std::move(writer.json);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(value);
    } else if constexpr (Optional<T>) {
        return value ? encode(*value) : Json();
    } else if constexpr (Pair<T>) {
        return Json::array({encode(value.first), encode(value.second)});
    } else if constexpr (std::is_constructible_v<Json, T>) {
        return Json(value);
    } else {
        Json list = Json::array();
        for (const typename T::value_type& element : value) {
            list.push(encode(element));
        }
        return list;
    }
}

template <class T>
void decodeElements(const Json& json, T& container) {
    if constexpr (requires { std::tuple_size<T>::value; }) {
        for (std::size_t i = 0; i < container.size() && i < json.size(); ++i) {
            decode(json[i], container[i]);
        }
    } else {
        container.clear();
        for (const Json& item : json.items()) {
            if constexpr (requires { typename T::mapped_type; }) {
                typename T::key_type key{};
                decode(item[0], key);
                decode(item[1], container[key]);
            } else {
                typename T::value_type element{};
                decode(item, element);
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
        value = json.asBool();
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        value = static_cast<T>(json.asInt64());
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(json.asDouble());
    } else if constexpr (std::same_as<T, std::string>) {
        value = json.asString();
    } else if constexpr (Optional<T>) {
        value.reset();
        if (!json.isNull()) {
            decode(json, value.emplace(typename T::value_type{}));
        }
    } else if constexpr (Pair<T>) {
        decode(json[0], value.first);
        decode(json[1], value.second);
    } else {
        decodeElements(json, value);
    }
}

}  // namespace server::codec
