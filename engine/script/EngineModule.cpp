// The module `engine`: what scripts need to build a screen and react to it.
#include "engine/core/Events.h"
#include "engine/scene/Sprite.h"
#include "engine/script/Runtime.h"
#include "engine/ui/Controls.h"

namespace engine::script {
namespace {

// Ignores a child that is the parent itself or stands above it, since adding it would close a loop
// in the tree. With A over B over C, `C:addChild(A)` climbs from C through B to A, finds the child
// there and returns without a change. The script gets no error, just its object back.
void addChild(Node& parent, Node& child, int localOrder) {
    for (const Node* above = &parent; above; above = above->parent()) {
        if (above == &child) {
            return;
        }
    }
    parent.addChild(&child, localOrder);
}

// `Object` must be registered by now, and `Node` has to come before the types that build on it. A
// pointer to a member carries no default arguments, so the trailing `true` values supply them:
// `node:removeAllChildren()` passes true. `addChild` has two forms, and the one without an order
// keeps the order that the child already has.
void bindNodes(Module& module) {
    module.type<Node, Object>("Node")
        .constructor()
        .method("position", &Node::position)
        .method("setPosition", &Node::setPosition)
        .method("setNormalizedPosition", &Node::setNormalizedPosition)
        .method("z", &Node::z)
        .method("setZ", &Node::setZ)
        .method("setAnchor", &Node::setAnchor)
        .method("size", &Node::size)
        .method("setSize", &Node::setSize)
        .method("setScale", [](Node& node, float scale) { node.setScale(scale); })
        .method("setRotation", &Node::setRotation)
        .method("isVisible", &Node::isVisible)
        .method("setVisible", &Node::setVisible)
        .method("setColor", &Node::setColor)
        .method("setOpacity", &Node::setOpacity)
        .method("setCameraMask", &Node::setCameraMask, true)
        .method("setLocalOrder", &Node::setLocalOrder)
        .method("name", &Node::name)
        .method("setName", &Node::setName)
        .method("tag", &Node::tag)
        .method("setTag", &Node::setTag)
        .method("parent", &Node::parent)
        .method("children", &Node::children)
        .method("childByName", [](Node& node, std::string_view name) { return node.childByName(name); })
        .method("findDescendant", &Node::findDescendant)
        .method("addChild", [](Node& node, Node& child) { addChild(node, child, child.localOrder()); })
        .method("addChild", addChild)
        .method("removeFromParent",
                [](Node& node) {
                    // The parent may hold the last reference. Keeping one here first lets the
                    // script go on using the node after this call, for example to add it
                    // elsewhere.
                    keepForFrame(&node);
                    node.removeFromParent();
                })
        .method("removeAllChildren", &Node::removeAllChildren, true)
        .method("schedule", [](Node& node, std::string_view key, float interval,
                               Function call) { node.schedule(key, interval, std::move(call)); })
        .method("scheduleOnce", [](Node& node, std::string_view key, float delay,
                                   Function call) { node.scheduleOnce(key, delay, std::move(call)); })
        .method("unschedule", &Node::unschedule);

    // A type needs a `new` of its own. Without it the lookup would go on to the base, and
    // `engine.Sprite:new()` would make a plain `Node`.
    module.type<Sprite, Node>("Sprite")
        .function("new", [](std::string_view picture) { return make<Sprite>(picture); })
        .method("setFrame", [](Sprite& sprite, std::string_view picture) { sprite.setFrame(picture); });
}

// Also turns touch on, so a script need not call `setTouchEnabled` first. The handler holds the
// `Function`, which keeps the Lua function from being collected for as long as the handler exists.
void onTap(ui::Widget& widget, Function call) {
    widget.setTouchEnabled(true);
    widget.setTouchHandler([call = std::move(call)](ui::Widget& tapped, const Touch& touch) {
        // Other phases are dropped, so the script hears of a touch when it ends and not on each
        // movement. The widget comes from the handler's own parameter, which saves capturing it.
        if (touch.phase == TouchPhase::Ended) {
            call(&tapped);
        }
    });
}

// The order follows the inheritance: `Widget` before `Text` and `Image`, and `Image` before the
// three types built on it. A `CheckBox` thus finds `setPicture` in `Image` and `setZ` in `Node`,
// and its depth is 4, counted from `Object` at 0.
void bindWidgets(Module& module) {
    using namespace ui;
    module.type<Widget, Node>("Widget")
        .constructor()
        .method("setTouchEnabled", &Widget::setTouchEnabled)
        .method("isEnabled", &Widget::isEnabled)
        .method("setEnabled", &Widget::setEnabled)
        .method("onTap", onTap);
    module.type<Text, Widget>("Text")
        .function("new", [](std::string_view text) { return make<Text>(text); })
        .method("string", &Text::string)
        .method("setString", &Text::setString)
        .method("setFontSize", &Text::setFontSize)
        .method("setTextColor", &Text::setTextColor);
    module.type<Image, Widget>("Image")
        .function("new", [](std::string_view picture) { return make<Image>(picture); })
        .method("setPicture", &Image::setPicture);
    module.type<Button, Image>("Button")
        .function("new", [](std::string_view picture) { return make<Button>(picture); })
        .method("setTitle", &Button::setTitle);
    module.type<CheckBox, Image>("CheckBox")
        .constructor()
        .method("isChecked", &CheckBox::isChecked)
        .method("setChecked", &CheckBox::setChecked);
    module.type<LoadingBar, Image>("LoadingBar")
        .function("new", [](std::string_view picture) { return make<LoadingBar>(picture); })
        .method("percent", &LoadingBar::percent)
        .method("setPercent", &LoadingBar::setPercent);
}

}  // namespace

void registerEngineModule(lua_State* lua) {
    Module module(lua, "engine");
    // Comes first because `Node` names it as its base. It is also the type that an object falls
    // back on when no closer one is registered.
    module.type<Object>("Object");
    module.type<Event>("Event").function("new",
                                         [](const std::string& name) { return std::make_shared<Event>(Event{name}); });
    bindNodes(module);
    bindWidgets(module);
}

}  // namespace engine::script
