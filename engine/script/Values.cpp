/*
 * Carries values between C++ and Lua. Native objects travel as userdata that hold a `UserValue`,
 * small structs as tables with named fields, and script functions as references in the Lua
 * registry. A `read` reports a wrong kind by returning false instead of raising, so its callers
 * can unwind their C++ objects first. The weak table in the runtime gives one address the same
 * userdata each time, which lets scripts compare objects and use them as table keys.
 */
#include "engine/script/Values.h"

#include <cmath>

#include "engine/scene/Scheduler.h"
#include "engine/script/Runtime.h"

namespace engine::script {
namespace {

const ScriptType* findType(const std::type_info& type) {
    const auto& types = runtime()->types;
    const auto entry = types.find(type);
    return entry == types.end() ? nullptr : &entry->second;
}

const ScriptType& typeOf(Object& object) {
    // The exact type is the quick case. Otherwise the deepest registered match wins: an
    // unregistered class derived from `Button` also matches `Object`, `Node`, `Widget` and
    // `Image`, at depths 0 to 3, but `Button` has 4.
    const ScriptType* best = findType(typeid(object));
    if (best) {
        return *best;
    }
    for (const auto& [native, type] : runtime()->types) {
        if (type.matches && (!best || type.depth > best->depth) && type.matches(object)) {
            best = &type;
        }
    }
    return *best;  // `Object` itself is a script type.
}

/// Pushes the value that scripts already have for `address`, or else a new one.
void pushUserValue(lua_State* lua, void* address, const ScriptType& type, UserValue wanted) {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, runtime()->valuesRef);
    lua_pushlightuserdata(lua, address);
    lua_rawget(lua, -2);
    const auto* known = static_cast<const UserValue*>(lua_touserdata(lua, -1));
    // An entry can be stale. Its object may have died and another been made at the same address,
    // or the address may now stand for a value of another type, as a struct and its first member
    // share one.
    if (!known || known->type != type.native || (!known->plain && known->object.gone())) {
        lua_pop(lua, 1);
        wanted.type = type.native;
        // Lua hands out raw memory, so the value is constructed in place, and before the metatable
        // brings in the finaliser that assigns to it.
        std::construct_at(static_cast<UserValue*>(lua_newuserdata(lua, sizeof(UserValue))), std::move(wanted));
        lua_rawgeti(lua, LUA_REGISTRYINDEX, type.metatableRef);
        lua_setmetatable(lua, -2);
        // Replaces a stale entry. A script may still hold the old userdata, but it is no longer
        // found by address.
        lua_pushlightuserdata(lua, address);
        lua_pushvalue(lua, -2);
        lua_rawset(lua, -4);
    }
    lua_remove(lua, -2);
}

template <class T>
bool readField(lua_State* lua, int slot, const char* name, T& value) {
    // `lua_getfield` raises an error on a value such as nil, which would jump past the C++ objects
    // of the callers.
    if (!lua_istable(lua, slot)) {
        return false;
    }
    lua_getfield(lua, slot, name);
    const bool good = read(lua, -1, value);
    // The field is off the stack again, so a slot counted from the top still means the same table
    // when the next field is read.
    lua_pop(lua, 1);
    return good;
}

void pushPair(lua_State* lua, const char* firstName, float first, const char* secondName, float second) {
    lua_newtable(lua);
    push(lua, first);
    lua_setfield(lua, -2, firstName);
    push(lua, second);
    lua_setfield(lua, -2, secondName);
}

}  // namespace

UserValue* toUserValue(lua_State* lua, int slot, const std::type_info& type) {
    // `luaL_getmetafield` pushes nothing when the field is absent, so this return leaves the stack
    // as it was. Userdata of other libraries, such as open files, ends here.
    if (lua_type(lua, slot) != LUA_TUSERDATA || !luaL_getmetafield(lua, slot, "__type")) {
        return nullptr;
    }
    const auto* own = static_cast<const ScriptType*>(lua_touserdata(lua, -1));
    lua_pop(lua, 1);
    // Climbs towards the base, so a `Button` is accepted where a `Node` is asked for, but not the
    // other way round.
    while (own && *own->native != type) {
        own = own->base;
    }
    return own ? static_cast<UserValue*>(lua_touserdata(lua, slot)) : nullptr;
}

void pushObject(lua_State* lua, Object* object) {
    object ? pushUserValue(lua, object, typeOf(*object), {.object = object}) : lua_pushnil(lua);
}

void pushPlain(lua_State* lua, void* plain, const std::type_info& type, std::shared_ptr<void> owned) {
    // A null pointer and a type that was not registered both reach the script as nil.
    const ScriptType* known = plain ? findType(type) : nullptr;
    known ? pushUserValue(lua, plain, *known, {.plain = plain, .owned = std::move(owned)}) : lua_pushnil(lua);
}

void keepForFrame(Object* object) {
    // The first object of a batch posts the clearing and later ones join it. The post holds the
    // runtime weakly, so it does nothing once the state is closed.
    if (runtime()->keptForFrame.empty()) {
        scheduler::post([owner = std::weak_ptr(runtime())] {
            if (const auto alive = owner.lock()) {
                alive->keptForFrame.clear();
            }
        });
    }
    runtime()->keptForFrame.emplace_back(object);
}

struct Function::Reference {
    ~Reference() {
        // While the state closes, the runtime has no owner left and `lock` fails, so a callback
        // destroyed at that time does not touch the registry.
        if (const auto alive = owner.lock()) {
            luaL_unref(alive->lua, LUA_REGISTRYINDEX, id);
        }
    }

    std::weak_ptr<Runtime> owner = runtime();
    int id = LUA_NOREF;
};

Function::Function(lua_State* lua, int slot) : reference_(std::make_shared<Reference>()) {
    // `luaL_ref` pops what it stores, so it is given a copy and the caller's slot stays in place.
    lua_pushvalue(lua, slot);
    reference_->id = luaL_ref(lua, LUA_REGISTRYINDEX);
}

lua_State* Function::pushFunction() const {
    // Null tells the caller that there is nothing to call: the `Function` is empty, or its state
    // has been closed. In that case nothing is pushed.
    const std::shared_ptr<Runtime> alive = reference_ ? reference_->owner.lock() : nullptr;
    if (!alive) {
        return nullptr;
    }
    lua_rawgeti(alive->lua, LUA_REGISTRYINDEX, reference_->id);
    return alive->lua;
}

void Function::call(lua_State* lua, int argumentCount) { callProtected(lua, argumentCount, 0); }

bool read(lua_State* lua, int slot, bool& value) {
    value = lua_toboolean(lua, slot);
    // Truthiness is not enough: nil sets the value to false, yet the read still fails.
    return lua_isboolean(lua, slot);
}

bool read(lua_State* lua, int slot, double& value) {
    value = lua_tonumber(lua, slot);
    // Lua also counts a text such as "12" as a number, so that passes. Infinity and NaN do not.
    return lua_isnumber(lua, slot) && std::isfinite(value);
}

bool read(lua_State* lua, int slot, float& value) {
    double number = 0;
    // The range is checked before the cast, as a double like 1e39 does not fit a float. A failed
    // read leaves 0.
    const bool good = read(lua, slot, number) && std::abs(number) <= std::numeric_limits<float>::max();
    value = good ? static_cast<float>(number) : 0;
    return good;
}

bool read(lua_State* lua, int slot, std::string& value) {
    std::size_t length = 0;
    // A number is accepted, and Lua turns it into text in its own slot. The length is taken along
    // because Lua strings can contain zero bytes.
    const char* text = lua_tolstring(lua, slot, &length);
    if (text) {
        value.assign(text, length);
    }
    return text != nullptr;
}

bool read(lua_State* lua, int slot, Vec2& value) {
    return readField(lua, slot, "x", value.x) && readField(lua, slot, "y", value.y);
}

bool read(lua_State* lua, int slot, Size& value) {
    return readField(lua, slot, "width", value.width) && readField(lua, slot, "height", value.height);
}

bool read(lua_State* lua, int slot, Color& value) {
    // Only a missing alpha is opaque: one of another kind, or out of range, is as wrong as a bad red.
    bool hasAlpha = false;
    if (lua_istable(lua, slot)) {
        lua_getfield(lua, slot, "a");
        hasAlpha = !lua_isnil(lua, -1);
        lua_pop(lua, 1);
    }
    // Set in advance, because the last read is skipped when there is no alpha: `{r=10, g=20,
    // b=30}` comes out with 255.
    value.a = 255;
    return readField(lua, slot, "r", value.r) && readField(lua, slot, "g", value.g) &&
           readField(lua, slot, "b", value.b) && (!hasAlpha || readField(lua, slot, "a", value.a));
}

bool read(lua_State* lua, int slot, Function& value) {
    // Anything but a function leaves `value` as it was.
    if (lua_isfunction(lua, slot)) {
        value = Function(lua, slot);
    }
    return lua_isfunction(lua, slot);
}

void push(lua_State* lua, std::string_view value) { lua_pushlstring(lua, value.data(), value.size()); }
void push(lua_State* lua, Vec2 value) { pushPair(lua, "x", value.x, "y", value.y); }
void push(lua_State* lua, Size value) { pushPair(lua, "width", value.width, "height", value.height); }

}  // namespace engine::script
