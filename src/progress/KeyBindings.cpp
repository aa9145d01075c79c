#include "progress/KeyBindings.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"
#include "progress/StoredKeys.h"

using rr::Actions;
using rr::Input;

namespace KeyBindings {
namespace {

const StoredKeys::KeyBinding* find(std::string_view action) {
    for (const auto& b : StoredKeys::keyBindings)
        if (action == b.action) return &b;
    return nullptr;
}

// The game's actions exist before any scene is read, so scene data may name them.
[[maybe_unused]] const bool defined = [] {
    for (const auto& b : StoredKeys::keyBindings)
        Actions::define(b.action, b.defaultKey);
    Actions::setLoader(&load);
    return true;
}();

} // namespace

Actions::Bind bind(std::string_view action, std::string_view key, std::string* taken) {
    const Actions::Bind result = Actions::bind(action, key, taken);
    if (result == Actions::Bind::Bound)
        if (const auto* b = find(action)) b->stored.set(Input::keyCode(Actions::key(action)));
    return result;
}

void restoreDefaults() {
    Actions::restoreDefaults();
    StoredKeys::Change defaults;
    for (const auto& b : StoredKeys::keyBindings)
        b.stored.set(Input::keyCode(b.defaultKey));
}

void load() {
    // On a clear table: first the actions the player never moved, on their defaults; then the
    // stored ones (two that swapped keys find both free). A stored key that names no key, or that
    // is the back key or already taken, leaves its action on its default, if that is free.
    for (const auto& b : StoredKeys::keyBindings)
        Actions::unbind(b.action);
    auto stored = [](const StoredKeys::KeyBinding& b) {
        return rr::StoredSettings::current().hasKey(b.stored.name);
    };
    for (const auto& b : StoredKeys::keyBindings)
        if (!stored(b)) Actions::bind(b.action, b.defaultKey);
    std::vector<const StoredKeys::KeyBinding*> fallBack;
    for (const auto& b : StoredKeys::keyBindings) {
        if (!stored(b)) continue;
        const int32_t code = b.stored.get();
        const std::string key = Input::keyFromCode(code);
        std::string taken;
        const Actions::Bind r = key.empty() ? Actions::Bind::NoKey : Actions::bind(b.action, key, &taken);
        if (r == Actions::Bind::Bound) continue;
        const std::string why = r == Actions::Bind::NoKey   ? "names no key"
                                : r == Actions::Bind::Taken ? "is " + taken + "'s key already"
                                                            : "is the back key";
        rr::logLine("Stored \"" + b.stored.name + "\" = " + std::to_string(code) + " " + why + "; using \"" +
                    b.defaultKey + "\"");
        fallBack.push_back(&b);
    }
    for (const auto* b : fallBack)
        if (Actions::bind(b->action, b->defaultKey) != Actions::Bind::Bound)
            rr::logLine(std::string("Action \"") + b->action + "\" has no key: its default \"" +
                        b->defaultKey + "\" is another action's");
}

} // namespace KeyBindings
