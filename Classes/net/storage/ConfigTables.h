#pragma once

#include <span>
#include <string>

namespace engine {
class Json;
}

namespace kyv {

/// What a table holds at its top. A cached copy that holds anything else is not the table.
enum class TableRoot { Any, Array, Object, Number };

bool hasRoot(const engine::Json& table, TableRoot root);

/// One of the game's configuration tables, and who reads it.
struct ConfigTable {
    enum class Scripts { No, Yes };

    const char* getter;  ///< The loader's function that queues it, by the name that scripts call.
    const char* path;
    void (*parse)(const std::string& text, const engine::Json& table);
    Scripts offeredTo;
    const char* logTag = nullptr;  ///< Where it is not the getter's name.
    bool asText = false;           ///< Asked for as plain text, compressed.
    TableRoot root = TableRoot::Array;
};

/// In loading order: later tables refer to earlier ones.
std::span<const ConfigTable> configTables();

}  // namespace kyv
