#pragma once

#include <optional>
#include <string>
#include <string_view>

struct lua_State;

/// The one Lua state. A script's error is logged with its traceback and goes no further. Main thread.
namespace engine::script {

/// Made on first use, with the standard libraries and the module `engine` (nodes and widgets). `require "a.b"` finds
/// "a/b.lua" on the search paths, and `print` writes to the log.
lua_State* state();
/// Closes the state. Callbacks that scripts have set do nothing from then on.
void shutDown();

/// A script file that starts with `sign` is enciphered: 16 bytes of initial counter follow, and then its text under
/// AES-256-CTR with the SHA-256 of `key`.
void setCipher(std::string key, std::string sign);

/// The number that the file returns, 0 when it returns none, and nothing when it is missing or fails.
std::optional<int> executeFile(std::string_view name);
/// False when it fails.
bool executeString(std::string_view code);

/// Writes a line to the log as coming from a script.
void print(std::string_view text);

}  // namespace engine::script
