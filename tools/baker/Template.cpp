/*
 * Turns a source's element tree into a plain one by a recursive walk in which Lua evaluates the
 * expressions. The library gathers scripts and templates first; expand() then builds an Expansion
 * with a Lua state of its own, so the gathering has to be over by then. expandChildren is the hub:
 * it picks a method by the child's tag, and that method comes back to it for the children below.
 * Names live in Lua tables on the Lua stack, chained from inner to outer. The methods that expand
 * elements return with the stack as they found it, which <let> relies on.
 */
#include "tools/baker/Template.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include <lua.hpp>

namespace baker {
namespace {

// Compared with Context::depth, which is 0 at the root: 40 calls may be nested and the 41st is a
// Mistake. A template may call itself if a condition stops it before that.
constexpr int kDeepestCall = 40;
/// What a template call may carry beside its parameters. They go on a group around the drawing.
constexpr std::string_view kPlacement[] = {"at", "scale", "turn", "flip", "opacity", "filter"};

// Nothing that differs from run to run is left in reach, and a misspelt name is a mistake instead of nil.
constexpr const char* kPrelude = R"(
    os, io, math.random = nil, nil, nil
    setmetatable(_G, {__index = function(_, name) error('nothing is called "' .. name .. '"', 0) end})
)";

bool isTemplateName(std::string_view tag) { return !tag.empty() && tag[0] >= 'A' && tag[0] <= 'Z'; }

/// The place of the brace that closes the one at `open`.
std::size_t closingBrace(std::string_view text, std::size_t open, const Where& where) {
    // For "a{b{c}}d" and `open` 1 the depth goes 1, 2, 1, 0 and the result is 6. Quotes play no
    // part, so a brace inside a Lua string counts too.
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        depth += (text[at] == '{') - (text[at] == '}');
        if (depth == 0) {
            return at;
        }
    }
    throw Mistake(where, "a brace is not closed in \"{}\"", trimmed(text));
}

}  // namespace

/// One source file being worked out. A scope is a Lua table, named by its place on the Lua stack.
class Library::Expansion {
public:
    explicit Expansion(const Library& library) : library_(library) {
        luaL_openlibs(lua_);
        // Scopes stay on the stack while the elements inside them are worked out, so nesting needs
        // far more slots than Lua grants C code by default.
        lua_checkstack(lua_, 2000);
        luaL_dostring(lua_, kPrelude);
        // The map is sorted, so scripts run in the order of their paths and one may use the
        // globals of an earlier one while loading. The "@" marks the chunk's name as a file name
        // for Lua's messages.
        for (const auto& [file, code] : library.scripts_) {
            if (luaL_loadbuffer(lua_, code.data(), code.size(), ("@" + file.string()).c_str()) ||
                lua_pcall(lua_, 0, 0, 0)) {
                throw Mistake(Where::at(file), "{}", lua_tostring(lua_, -1));
            }
        }
    }

    // copy adds exactly one element to `result`, so front() exists.
    Element run(const Element& root) {
        std::vector<Element> result;
        copy(root, Context{pushScope(LUA_GLOBALSINDEX)}, result);
        return std::move(result.front());
    }

private:
    // `scope` is a stack index. `caller` points to a Context in a C++ frame that is still active
    // while the template is worked out, so a Context must not outlive the walk.
    struct Context {
        int scope;
        const Element* call = nullptr;  ///< The template call being worked out, whose children are its <content/>.
        const Context* caller = nullptr;
        int depth = 0;

        Context in(int inner) const { return {inner, call, caller, depth}; }
    };

    // A name missing from the new table is looked up in `outer`, while lua_setfield writes to the
    // new table alone. `outer` must be an absolute or pseudo index, as the two tables pushed first
    // would shift a negative one.
    int pushScope(int outer) {
        lua_newtable(lua_);
        lua_createtable(lua_, 0, 1);
        lua_pushvalue(lua_, outer);
        lua_setfield(lua_, -2, "__index");
        lua_setmetatable(lua_, -2);
        return lua_gettop(lua_);
    }

    // Leaves one value on the stack, nil if the expression gives none. Compiled code is kept by
    // its text, so an expression in a loop is compiled once. A failure leaves the stack untidied,
    // since the exception ends the whole expansion.
    void pushResult(const std::string& expression, int scope, const Where& where) {
        auto compiled = expressions_.find(expression);
        if (compiled == expressions_.end()) {
            const std::string code = "return " + expression;
            // With "=" as the chunk's name Lua's message begins with ":1:", so the format adds no
            // colon.
            if (luaL_loadbuffer(lua_, code.data(), code.size(), "=")) {
                throw Mistake(where, "in {{{}}}{}", expression, lua_tostring(lua_, -1));
            }
            compiled = expressions_.emplace(expression, luaL_ref(lua_, LUA_REGISTRYINDEX)).first;
        }
        // The kept function may last have run in another scope, so its environment is set before
        // each run. Functions that the expression creates inherit that environment and go on
        // seeing its names.
        lua_rawgeti(lua_, LUA_REGISTRYINDEX, compiled->second);
        lua_pushvalue(lua_, scope);
        lua_setfenv(lua_, -2);
        if (lua_pcall(lua_, 0, 1, 0)) {
            throw Mistake(where, "in {{{}}}: {}", expression, lua_tostring(lua_, -1));
        }
    }

    // The expression stands bare, without braces. Lua's truth applies: nil and false fail, while 0
    // and an empty string hold.
    bool holds(const std::string& expression, int scope, const Where& where) {
        pushResult(expression, scope, where);
        const bool result = lua_toboolean(lua_, -1);
        lua_pop(lua_, 1);
        return result;
    }

    /// A list gives its members with blanks between them.
    std::string popText(const std::string& expression, const Where& where) {
        std::string text;
        const int type = lua_type(lua_, -1);
        // Infinity and NaN fail this test and end in the Mistake below, as nil and functions do.
        if (type == LUA_TNUMBER && std::isfinite(lua_tonumber(lua_, -1))) {
            text = numberText(lua_tonumber(lua_, -1));
        } else if (type == LUA_TSTRING) {
            text = lua_tostring(lua_, -1);
        } else if (type == LUA_TBOOLEAN) {
            text = lua_toboolean(lua_, -1) ? "true" : "false";
        } else if (type == LUA_TTABLE) {
            // Each call pops its own member, so the list is on top again for the next. Nested
            // lists are flattened: {1, {2, 3}} gives "1 2 3".
            for (int i = 1; i <= static_cast<int>(lua_objlen(lua_, -1)); ++i) {
                lua_rawgeti(lua_, -1, i);
                text += (i > 1 ? " " : "") + popText(expression, where);
            }
        } else {
            throw Mistake(where, "{{{}}} has no value that can be written", expression);
        }
        lua_pop(lua_, 1);
        return text;
    }

    // "x{1+2}y" gives "x3y": `open` is 1, `close` 5, and the search goes on at 6. Inserted text is
    // not searched again, so braces in a value stay as they are.
    std::string substitute(const std::string& text, int scope, const Where& where) {
        std::string result;
        std::size_t done = 0;
        for (std::size_t open = text.find('{'); open != text.npos; open = text.find('{', done)) {
            const std::size_t close = closingBrace(text, open, where);
            const std::string expression = text.substr(open + 1, close - open - 1);
            pushResult(expression, scope, where);
            result.append(text, done, open - done).append(popText(expression, where));
            done = close + 1;
        }
        return result.append(text, done);
    }

    // Gives plain text a type, so that n="3" can be used in {n + 1}.
    void pushWord(const std::string& word) {
        if (const std::optional<double> number = toNumber(word)) {
            lua_pushnumber(lua_, *number);
        } else if (word == "true" || word == "false") {
            lua_pushboolean(lua_, word == "true");
        } else {
            lua_pushlstring(lua_, word.data(), word.size());
        }
    }

    // In "{a}{b}" the first brace closes at 2, and 3 is not the length 6, so that is text with two
    // expressions in it.
    static bool isOneExpression(const std::string& text, const Where& where) {
        return text.starts_with('{') && closingBrace(text, 0, where) + 1 == text.size();
    }

    /// A value that is one expression keeps its type, so tables and functions can be passed on.
    void pushValue(const std::string& text, int scope, const Where& where) {
        if (isOneExpression(text, where)) {
            pushResult(text.substr(1, text.size() - 2), scope, where);
            if (lua_isnil(lua_, -1)) {
                // A name set to nil would count as misspelt.
                lua_pop(lua_, 1);
                // False fails a test as nil does, but it is found in this scope, where nil would
                // let an outer name show through.
                lua_pushboolean(lua_, false);
            }
        } else {
            pushWord(substitute(text, scope, where));
        }
    }

    /// From "{list}", or from words among which "3..7" is a range.
    void pushList(const std::string& text, int scope, const Where& where) {
        if (isOneExpression(text, where)) {
            pushValue(text, scope, where);
            if (lua_istable(lua_, -1)) {
                return;
            }
            // A single value is evaluated again below as text: "{n}" with n = 3 loops once, and an
            // expression that gives "3..5" becomes a range.
            lua_pop(lua_, 1);
        }
        lua_newtable(lua_);
        int count = 0;
        for (const std::string& word : words(substitute(text, scope, where))) {
            const std::size_t dots = word.find("..");
            if (dots == word.npos) {
                pushWord(word);
                lua_rawseti(lua_, -2, ++count);
                continue;
            }
            // "3..7" splits into "3" and "7" and adds 3, 4, 5, 6, 7. The step is 1, so "7..3" adds
            // nothing.
            const std::optional<double> first = toNumber(word.substr(0, dots));
            const std::optional<double> last = toNumber(word.substr(dots + 2));
            if (!first || !last) {
                throw Mistake(where, "\"{}\" is not a range of numbers", word);
            }
            for (double value = *first; value <= *last; ++value) {
                lua_pushnumber(lua_, value);
                lua_rawseti(lua_, -2, ++count);
            }
        }
    }

    /// Each attribute is a loop inside the one before it.
    void repeat(const Element& loop, std::size_t attribute, const Context& context, std::vector<Element>& out) {
        if (attribute == loop.attributes.size()) {
            return expandChildren(loop, context, out);
        }
        const auto& [name, values] = loop.attributes[attribute];
        // expandChildren has already tested the condition, so it is no loop variable.
        if (name == "if") {
            return repeat(loop, attribute + 1, context, out);
        }
        // Worked out anew for each value of the loops outside: x="1 2" y="{x}..3" gives y = 1, 2,
        // 3 and then 2, 3.
        pushList(values, context.scope, loop.where);
        const int list = lua_gettop(lua_);
        const int scope = pushScope(context.scope);
        for (int i = 1; i <= static_cast<int>(lua_objlen(lua_, list)); ++i) {
            lua_rawgeti(lua_, list, i);
            lua_setfield(lua_, scope, name.c_str());
            repeat(loop, attribute + 1, context.in(scope), out);
        }
        lua_settop(lua_, list - 1);
    }

    void repeatRows(const Element& loop, const Context& context, std::vector<Element>& out) {
        loop.allowOnly("columns rows if");
        const std::vector<std::string> columns = words(loop.required("columns"));
        // Substituted before it is split, so an expression may supply whole rows. With
        // columns="name x", the rows "a 1; b 2" give name = "a", x = 1 and then name = "b", x = 2.
        std::string rows = substitute(loop.required("rows"), context.scope, loop.where);
        std::ranges::replace(rows, '\n', ';');
        const int scope = pushScope(context.scope);
        for (const std::string& row : split(rows, ';')) {
            const std::vector<std::string> cells = words(row);
            if (cells.empty()) {
                continue;
            }
            if (cells.size() != columns.size()) {
                throw Mistake(loop.where, "the row \"{}\" must have {} words", trimmed(row), columns.size());
            }
            for (std::size_t i = 0; i < cells.size(); ++i) {
                pushWord(cells[i]);
                lua_setfield(lua_, scope, columns[i].c_str());
            }
            expandChildren(loop, context.in(scope), out);
        }
        lua_settop(lua_, scope - 1);
    }

    void callTemplate(const Element& call, const Context& context, std::vector<Element>& out) {
        if (context.depth == kDeepestCall) {
            throw Mistake(call.where, "<{}> calls itself without end", call.tag);
        }
        const Element& definition = library_.templateFor(call);
        // Built on the globals, so a template cannot see the names around its call. Arguments are
        // evaluated in the caller's scope and stored in this one.
        const int scope = pushScope(LUA_GLOBALSINDEX);
        Element group{.tag = "g", .where = call.where};
        for (const auto& [name, value] : call.attributes) {
            // Parameters come before placement: a template that declares "at" receives it as a
            // value, and it does not go on the group.
            if (name != "template" && definition.find(name)) {
                pushValue(value, context.scope, call.where);
                lua_setfield(lua_, scope, name.c_str());
            } else if (std::ranges::find(kPlacement, name) != std::end(kPlacement)) {
                group.set(name, substitute(value, context.scope, call.where));
            } else if (name != "if") {
                throw Mistake(call.where, "<{}> has no parameter \"{}\" (see {})", call.tag, name,
                              definition.where.text());
            }
        }
        // Defaults come after the arguments and are evaluated in the template's scope, so they may
        // use arguments and earlier defaults: with w="2" h="{w * 2}", a call with w="5" gets h =
        // 10.
        for (const auto& [name, fallback] : definition.attributes) {
            if (name != "template" && !call.find(name)) {
                pushValue(fallback, scope, definition.where);
                lua_setfield(lua_, scope, name.c_str());
            }
        }
        const Context inner{scope, &call, &context, context.depth + 1};
        try {
            expandChildren(definition, inner, group.attributes.empty() ? out : group.children);
        } catch (const std::runtime_error& mistake) {
            // The base type is caught and thrown, so nested calls add their notes one after
            // another, innermost first.
            throw std::runtime_error(
                fmt::format("{}\n{}: note: in this <{}>", mistake.what(), call.where.text(), call.tag));
        }
        if (!group.attributes.empty()) {
            out.push_back(std::move(group));
        }
        lua_settop(lua_, scope - 1);
    }

    void copy(const Element& element, const Context& context, std::vector<Element>& out) {
        Element result{.tag = element.tag, .where = element.where};
        result.content = substitute(element.content, context.scope, element.where);
        result.attributes.reserve(element.attributes.size());
        for (const auto& [name, value] : element.attributes) {
            if (name != "if") {
                result.attributes.emplace_back(name, substitute(value, context.scope, element.where));
            }
        }
        expandChildren(element, context, result.children);
        out.push_back(std::move(result));
    }

    // `context` is a copy, so a <let> holds for the siblings after it and what is inside them, and
    // ends with this parent.
    void expandChildren(const Element& parent, Context context, std::vector<Element>& out) {
        const int top = lua_gettop(lua_);
        // True at first, so an <else> with no <if> before it gives nothing. After a failed <if>,
        // an <else> whose test holds sets it, and further ones are skipped. Elements in between
        // leave it alone.
        bool branchTaken = true;
        for (const Element& child : parent.children) {
            if (child.tag == "if" || child.tag == "else") {
                const std::string* test = child.tag == "if" ? &child.required("test") : child.find("test");
                if (child.tag == "if" || !branchTaken) {
                    branchTaken = !test || holds(*test, context.scope, child.where);
                    if (branchTaken) {
                        expandChildren(child, context, out);
                    }
                }
            } else if (const std::string* test = child.find("if"); test && !holds(*test, context.scope, child.where)) {
                continue;
            } else if (child.tag == "let") {
                // The first <let> pushes a scope and later ones reuse it. Comparing with `top`
                // works because the other branches restore the stack.
                if (lua_gettop(lua_) == top) {
                    context.scope = pushScope(context.scope);
                }
                for (const auto& [name, value] : child.attributes) {
                    pushValue(value, context.scope, child.where);
                    lua_setfield(lua_, context.scope, name.c_str());
                }
            } else if (child.tag == "for") {
                child.find("columns") ? repeatRows(child, context, out) : repeat(child, 0, context, out);
            } else if (child.tag == "content" && context.call) {
                // The call's children are worked out in the caller's context, so they see the
                // caller's names, and a <content/> among them means that of the enclosing call.
                expandChildren(*context.call, *context.caller, out);
            } else if (isTemplateName(child.tag)) {
                callTemplate(child, context, out);
            } else {
                copy(child, context, out);
            }
        }
        lua_settop(lua_, top);
    }

    const Library& library_;
    // Must be declared before `lua_`, which is initialized from it. A script that fails in the
    // constructor still gets the state closed, as this member is complete by then.
    std::unique_ptr<lua_State, decltype(&lua_close)> state_{luaL_newstate(), lua_close};
    lua_State* lua_ = state_.get();
    std::unordered_map<std::string, int> expressions_;
};

void Library::addScript(const fs::path& file) { scripts_[file] = readFile(file); }

void Library::takeTemplates(Element& root) {
    for (const Element& child : root.children) {
        if (child.tag != "def") {
            continue;
        }
        const std::string& name = child.required("template");
        if (!isTemplateName(name)) {
            throw Mistake(child.where, "a template's name begins with a capital letter");
        }
        // Definitions of the same name are collected, and templateFor chooses among them at the
        // call.
        templates_[name].push_back(child);
    }
    std::erase_if(root.children, [](const Element& child) { return child.tag == "def"; });
}

const Element& Library::templateFor(const Element& call) const {
    const auto found = templates_.find(call.tag);
    if (found == templates_.end()) {
        throw Mistake(call.where, "there is no template <{}>", call.tag);
    }
    const std::vector<Element>& candidates = found->second;
    if (candidates.size() == 1) {
        return candidates.front();
    }
    const auto nearness = [caller = fs::path(call.where.file)](const Element& definition) {
        const fs::path file = definition.where.file;
        const bool isShared = file.parent_path().filename() == "lib";
        return file == caller ? 3 : file.parent_path() == caller.parent_path() ? 2 : isShared ? 1 : 0;
    };
    // max_element gives the first of equals, so the loop looks for another as near. With
    // definitions in "lib" and in the caller's folder, 2 beats 1; two in the same file tie at 3
    // and are a Mistake.
    const Element& nearest = *std::ranges::max_element(candidates, {}, nearness);
    for (const Element& other : candidates) {
        if (&other != &nearest && nearness(other) == nearness(nearest)) {
            throw Mistake(call.where, "<{}> is defined both at {} and at {}", call.tag, nearest.where.text(),
                          other.where.text());
        }
    }
    return nearest;
}

// A new Lua state per call means that nothing one source does in Lua reaches another.
Element Library::expand(const Element& root) const { return Expansion(*this).run(root); }

}  // namespace baker
