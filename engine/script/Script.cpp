/*
 * Owns the Lua state, loads script files into it and runs them. `executeFile` and the searcher
 * behind `require` share `loadFile`, which reads a file, deciphers it if it carries the sign, and
 * compiles it. Whatever is executed then goes through `callProtected`, so an error ends in the log
 * with the stack tidied. The state is made by the first call that needs it and lasts until
 * `shutDown`.
 */
#include "engine/script/Script.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/script/Runtime.h"

namespace engine::script {
namespace {

// Callbacks and posted calls refer to this weakly, so resetting it closes the state even while
// they still exist.
std::shared_ptr<Runtime> current;

// The view is good only while the value stays on the stack. An error value can be a table or nil,
// which has no text and gets the substitute.
std::string_view textAt(lua_State* lua, int slot) {
    std::size_t length = 0;
    const char* text = lua_tolstring(lua, slot, &length);
    return text ? std::string_view(text, length) : "(not a text)";
}

/// Empty when the file is too short to be one.
std::string decipher(std::string_view file, std::string_view key) {
    constexpr std::size_t kCounterBytes = 16;
    if (file.size() < kCounterBytes) {
        return {};
    }
    // The digest is 32 bytes long, just what AES-256 takes as its key, so `key` itself may have
    // any length.
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest;
    SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest.data());

    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    std::string text(file.size() - kCounterBytes, '\0');
    int length = 0;
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_ctr(), nullptr, digest.data(), bytes);
    // Counter mode keeps the length and has no padding: 116 bytes give 16 of counter and 100 of
    // text, and no final step is needed.
    EVP_DecryptUpdate(cipher.get(), reinterpret_cast<unsigned char*>(text.data()), &length, bytes + kCounterBytes,
                      static_cast<int>(text.size()));
    return text;
}

// Missing is apart from Failed because a module that is not found is merely reported to `require`,
// while a broken one raises its error.
enum class Load { Done, Missing, Failed };

/// Pushes the file's function when done, and the reason when it failed.
Load loadFile(lua_State* lua, std::string_view name) {
    std::optional<std::string> text = files::read(name);
    if (!text) {
        return Load::Missing;
    }
    const std::string& sign = current->cipherSign;
    // Files without the sign load as they are, even when a cipher is set.
    if (!sign.empty() && text->starts_with(sign)) {
        text = decipher(std::string_view{*text}.substr(sign.size()), current->cipherKey);
        // This also catches a file that ends right after its counter, where nothing is left to
        // decipher.
        if (text->empty()) {
            push(lua, fmt::format("{}: cut short", name));
            return Load::Failed;
        }
    }
    // The `@` tells Lua that the rest is a file name, so that errors read like `a/b.lua:3:`.
    const std::string chunkName = fmt::format("@{}", name);
    return luaL_loadbuffer(lua, text->data(), text->size(), chunkName.c_str()) == 0 ? Load::Done : Load::Failed;
}

Load loadModule(lua_State* lua) {
    std::string name(textAt(lua, 1));
    std::ranges::replace(name, '.', '/');
    name += ".lua";
    const Load result = loadFile(lua, name);
    if (result == Load::Missing) {
        push(lua, fmt::format("\n\tno file '{}' on the search paths", name));
    }
    return result;
}

// `lua_error` does not return, so it is called out here, after the strings in `loadModule` are
// gone. Otherwise the one result is the module's function, or a text that `require` adds to its
// own message.
int searchModule(lua_State* lua) { return loadModule(lua) == Load::Failed ? lua_error(lua) : 1; }

int printArguments(lua_State* lua) {
    const int count = lua_gettop(lua);
    // The line grows on the stack: each round adds a separator and the argument's text and joins
    // the three. `print(1, nil, "a")` gives `1`, `nil` and `a` with tabs between.
    lua_pushliteral(lua, "");
    for (int slot = 1; slot <= count; ++slot) {
        lua_pushstring(lua, slot > 1 ? "\t" : "");
        lua_getglobal(lua, "tostring");
        lua_pushvalue(lua, slot);
        lua_call(lua, 1, 1);
        lua_concat(lua, 3);
    }
    print(textAt(lua, -1));
    return 0;
}

int addTraceback(lua_State* lua) {
    // Level 1 leaves this handler out of the trace. An error value without text gives a null
    // message, and the trace stands alone.
    luaL_traceback(lua, lua, lua_tostring(lua, 1), 1);
    return 1;
}

void logAndPopError(lua_State* lua) {
    log::error("script error: {}", textAt(lua, -1));
    lua_pop(lua, 1);
}

}  // namespace

Runtime::Runtime() : lua(luaL_newstate()) {
    luaL_openlibs(lua);
    lua_register(lua, "print", printArguments);

    // Modules come from `package.preload` or the search paths, never from the working folder.
    lua_getglobal(lua, "package");
    lua_getfield(lua, -1, "loaders");
    lua_pushcfunction(lua, searchModule);
    lua_rawseti(lua, -2, 2);
    // With the four standard loaders this clears 4 and then 3, leaving `package.preload` first and
    // `searchModule` second.
    for (int index = static_cast<int>(lua_objlen(lua, -1)); index > 2; --index) {
        lua_pushnil(lua);
        lua_rawseti(lua, -2, index);
    }
    lua_pop(lua, 2);

    // The second table is the metatable of the first. Mode `v` makes the values weak, so being
    // listed here does not keep a user value from collection.
    lua_newtable(lua);
    lua_newtable(lua);
    lua_pushliteral(lua, "v");
    lua_setfield(lua, -2, "__mode");
    lua_setmetatable(lua, -2);
    valuesRef = luaL_ref(lua, LUA_REGISTRYINDEX);
}

// The state closes before the members go, among them the `types` that its closures point into.
Runtime::~Runtime() { lua_close(lua); }

const std::shared_ptr<Runtime>& runtime() {
    if (!current) {
        // Ahead of the engine's other statics, which the objects that scripts keep still need.
        [[maybe_unused]] static const int closesAtExit = std::atexit(shutDown);
        // Must be set before the module is registered, because `addType` calls `runtime` again and
        // would otherwise start over without end.
        current = std::make_shared<Runtime>();
        registerEngineModule(current->lua);
    }
    return current;
}

bool callProtected(lua_State* lua, int argumentCount, int resultCount) {
    // This is the function's own slot: with 3 values on the stack and 2 arguments it is 1. The
    // handler goes in there and moves the function up, and is removed again whether the call
    // worked or not.
    const int handler = lua_gettop(lua) - argumentCount;
    lua_pushcfunction(lua, addTraceback);
    lua_insert(lua, handler);
    const bool done = lua_pcall(lua, argumentCount, resultCount, handler) == 0;
    lua_remove(lua, handler);
    if (!done) {
        logAndPopError(lua);
    }
    return done;
}

lua_State* state() { return runtime()->lua; }

void shutDown() { current.reset(); }

// Both are kept in the runtime, so they are lost on `shutDown` and have to be set again for a new
// state.
void setCipher(std::string key, std::string sign) {
    runtime()->cipherKey = std::move(key);
    runtime()->cipherSign = std::move(sign);
}

std::optional<int> executeFile(std::string_view name) {
    lua_State* lua = state();
    switch (loadFile(lua, name)) {
        case Load::Missing: log::missing("script", name); return std::nullopt;
        case Load::Failed: logAndPopError(lua); return std::nullopt;
        case Load::Done: break;
    }
    // Asking for one result makes Lua fill in nil when the file returns none, so there is a value
    // to read and pop either way.
    if (!callProtected(lua, 0, 1)) {
        return std::nullopt;
    }
    int result = 0;
    read(lua, -1, result);
    lua_pop(lua, 1);
    return result;
}

bool executeString(std::string_view code) {
    lua_State* lua = state();
    // The `=` makes Lua show the name as it stands, so errors begin with `statement:1:`.
    if (luaL_loadbuffer(lua, code.data(), code.size(), "=statement") != 0) {
        logAndPopError(lua);
        return false;
    }
    return callProtected(lua, 0, 0);
}

void print(std::string_view text) { log::info("[script] {}", text); }

}  // namespace engine::script
