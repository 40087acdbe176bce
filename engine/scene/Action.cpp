#include "engine/scene/Action.h"

#include "engine/scene/Sprite.h"

namespace engine::act {
namespace {

using Leftover = std::optional<float>;

/// Absorbs the rounding of summed frame times.
constexpr float kSlack = 1e-5f;

float expoIn(float t) { return t <= 0 ? 0 : std::exp2(10 * (t - 1)); }
float cubicIn(float t) { return t * t * t; }
float inOut(float (*in)(float), float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::ExpoIn: return expoIn(t);
        case Ease::ExpoOut: return 1 - expoIn(1 - t);
        case Ease::ExpoInOut: return inOut(expoIn, t);
        case Ease::CubicIn: return cubicIn(t);
        case Ease::CubicOut: return 1 - cubicIn(1 - t);
        case Ease::CubicInOut: return inOut(cubicIn, t);
    }
    return t;
}

int mix(int from, int to, float t) { return static_cast<int>(std::lround(std::lerp(from, to, t))); }

/// A tween from whatever `read` gives when it starts.
template <class Read, class Write>
Action tweenFrom(float seconds, Ease ease, Read read, Write write) {
    return tween(
        seconds,
        [=, from = std::optional<std::invoke_result_t<Read, Node&>>()](Node& node, float t) mutable {
            if (!from) {
                from = std::invoke(read, node);
            }
            write(node, *from, t);
        },
        ease);
}

/// Repeats `times` times, or for ever without a number.
Action repeating(const Action& action, std::optional<int> times) {
    return [action, times, running = action](const ActionTarget& target, float dt) mutable -> Leftover {
        while (times.value_or(1) > 0) {
            const Leftover left = running(target, dt);
            if (!left || target.stopped) {
                return std::nullopt;
            }
            running = action;
            if (times) {
                --*times;
            } else if (*left <= 0 || *left >= dt) {
                return std::nullopt;  // An endless action that takes no time runs once a tick.
            }
            dt = *left;
        }
        return dt;
    };
}

}  // namespace

Action tween(float seconds, std::function<void(Node&, float)> apply, Ease ease) {
    return [=, apply = std::move(apply), elapsed = 0.f](const ActionTarget& target, float dt) mutable -> Leftover {
        elapsed += dt;
        if (elapsed < seconds - kSlack) {
            apply(target.node, eased(ease, elapsed / seconds));
            return std::nullopt;
        }
        apply(target.node, 1);
        return std::clamp(elapsed - std::max(seconds, 0.f), 0.f, dt);
    };
}

Action delay(float seconds) {
    return tween(seconds, [](Node&, float) {});
}

Action call(std::function<void()> callback) {
    return tween(0, [callback = std::move(callback)](Node&, float) {
        if (callback) {
            callback();
        }
    });
}

Action removeSelf() {
    return tween(0, [](Node& node, float) { node.removeFromParent(); });
}

Action sequence(std::vector<Action> steps) {
    return [steps = std::move(steps), next = std::size_t{0}](const ActionTarget& target, float dt) mutable -> Leftover {
        for (; next < steps.size(); ++next) {
            const Leftover left = steps[next](target, dt);
            if (!left || target.stopped) {
                return std::nullopt;
            }
            dt = *left;
        }
        return dt;
    };
}

Action spawn(std::vector<Action> parts) {
    return [parts = std::move(parts)](const ActionTarget& target, float dt) mutable -> Leftover {
        Leftover least = dt;
        for (Action& part : parts) {
            if (!part || target.stopped) {
                continue;
            }
            const Leftover left = part(target, dt);
            least = std::min(least, left);  // Nothing is less than any number.
            if (left) {
                part = nullptr;
            }
        }
        return least;
    };
}

Action repeat(const Action& action, int times) { return repeating(action, times); }
Action forever(const Action& action) { return repeating(action, std::nullopt); }

Action moveBy(float seconds, Vec2 offset, Ease ease) {
    // While nothing else moves the node it is placed from its start, so that rounding does not add up.
    return tween(
        seconds,
        [offset, start = Vec2(), last = Vec2()](Node& node, float t) mutable {
            start += node.position() - last;
            last = start + offset * t;
            node.setPosition(last);
        },
        ease);
}

Action moveTo(float seconds, Vec2 position, Ease ease) {
    return [=, move = Action()](const ActionTarget& target, float dt) mutable {
        if (!move) {
            move = moveBy(seconds, position - target.node.position(), ease);
        }
        return move(target, dt);
    };
}

Action scaleTo(float seconds, float scale, Ease ease) { return scaleTo(seconds, {scale, scale}, ease); }

Action scaleTo(float seconds, Vec2 scale, Ease ease) {
    return tweenFrom(seconds, ease, &Node::scale, [scale](Node& node, Vec2 from, float t) {
        node.setScale({std::lerp(from.x, scale.x, t), std::lerp(from.y, scale.y, t)});
    });
}

Action fadeTo(float seconds, int opacity, Ease ease) {
    return tweenFrom(seconds, ease, &Node::opacity,
                     [opacity](Node& node, int from, float t) { node.setOpacity(mix(from, opacity, t)); });
}

Action tintTo(float seconds, Color color, Ease ease) {
    return tweenFrom(seconds, ease, &Node::color, [color](Node& node, Color from, float t) {
        node.setColor({mix(from.r, color.r, t), mix(from.g, color.g, t), mix(from.b, color.b, t)});
    });
}

Action animate(std::vector<Ref<SpriteFrame>> frames, float secondsPerFrame) {
    const auto count = static_cast<float>(frames.size());
    return tween(count * secondsPerFrame, [count, frames = std::move(frames)](Node& node, float t) {
        auto* sprite = dynamic_cast<Sprite*>(&node);
        if (sprite && !frames.empty()) {
            sprite->setFrame(frames[std::min(static_cast<std::size_t>(t * count), frames.size() - 1)]);
        }
    });
}

}  // namespace engine::act
