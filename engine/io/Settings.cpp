/*
 * Keeps the settings in one StoreFile that every function here reaches through store(). Reads see
 * the values for this run before the stored ones and give the fallback when the type does not
 * match; setters turn the value into a Json and drop the one for this run.
 */
#include "engine/io/Settings.h"

#include "engine/core/Lasting.h"
#include "engine/io/StoreFile.h"

namespace engine::settings {
namespace {
struct Store : StoreFile {};
Store& store() { return lasting<Store>(); }
}  // namespace

void open(const std::filesystem::path& file) { store().open(file, false); }
void setForThisRun(std::string_view key, const Json& value) { store().forThisRun.set(key, value); }

// A key that holds null counts as missing.
bool has(std::string_view key) { return !store().get(key).isNull(); }

std::string getString(std::string_view key, std::string_view fallback) {
    const Json& value = store().get(key);
    return value.isString() ? value.asString() : std::string(fallback);
}

int getInt(std::string_view key, int fallback) { return store().get(key).asInt(fallback); }
float getFloat(std::string_view key, float fallback) { return store().get(key).asFloat(fallback); }

void setString(std::string_view key, std::string_view value) { store().set(key, value); }
void setInt(std::string_view key, int value) { store().set(key, value); }
void setFloat(std::string_view key, float value) { store().set(key, value); }
// An empty Json is null, which StoreFile::set takes as the order to remove.
void remove(std::string_view key) { store().set(key, {}); }

}  // namespace engine::settings
