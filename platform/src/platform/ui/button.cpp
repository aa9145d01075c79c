/*
 * Ties a press to an operation and argument handed to a target component. An enabled button sits
 * in its scene's live list, and entering or leaving that list also makes canvas layouts stale,
 * since their nodes hold button pointers. clickByName() filters through isInteractable() and
 * answersTo() before it reaches click().
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace rr {

void Button::describe(Describe<Button>& d) {
    d.field("target", &Button::target);
    d.field("operation", &Button::operation);
    d.field("argument", &Button::argument);
    d.field("interactable", &Button::interactable);
    d.field("focusable", &Button::focusable);
    d.field("firstFocus", &Button::firstFocus);
    d.field("shortcuts", &Button::shortcuts);
    d.field("actions", &Button::actions);
    d.field("clickOnPress", &Button::clickOnPress);
    d.field("normalColor", &Button::normalColor);
    d.field("pressedColor", &Button::pressedColor);
}
RR_REGISTER_COMPONENT(Button)

Button::~Button() {
    LiveList<Button>::leaveInOrder(slot_);
    Canvas::layoutChanged();
}

void Button::onEnable() {
    LiveList<Button>::of(scene()).add(this, slot_);
    Canvas::layoutChanged();
}

void Button::onDisable() {
    LiveList<Button>::leaveInOrder(slot_);
    Canvas::layoutChanged();
}

// Fixed shortcuts come first, then each action's current key. Actions without a key add nothing,
// held-off actions are left out altogether, and duplicates stay in.
std::vector<std::string> Button::shortcutKeys() const {
    std::vector<std::string> keys = shortcuts;
    if (Actions::heldOff()) return keys;
    for (const std::string& a : actions)
        if (std::string k = Actions::key(a); !k.empty()) keys.push_back(std::move(k));
    return keys;
}

void Button::click() {
    if (!interactable || operation.empty()) return;
    if (Component* c = target.get()) c->callOperation(operation, argument);
}

const std::string& Button::boundName() const {
    return argument.empty() ? entity().name : argument;
}

// With no argument, an entity "Door" with operation "open" answers to both names; with argument
// "3" it answers to "3" alone.
bool Button::answersTo(const std::string& name) const {
    return boundName() == name || (argument.empty() && !operation.empty() && operation == name);
}

// One enabled group with interactable off, here or on any ancestor, blocks the button; a nearer
// group cannot override it.
bool Button::isInteractable() const {
    if (!interactable) return false;
    for (const Entity* e = &entity(); e; e = e->parent())
        if (const CanvasGroup* g = e->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

bool Button::clickByName(Scene& scene, const std::string& name) {
    Button* found = nullptr;
    scene.forEachEntity([&](Entity& e) {
        // A return ends only this entity's visit, so once a match is found the rest of the walk
        // falls through here.
        if (found || !e.activeInHierarchy()) return;
        for (const auto& c : e.components())
            if (auto* b = dynamic_cast<Button*>(c.get());
                b && b->isActiveAndEnabled() && b->isInteractable() && b->answersTo(name)) {
                found = b;
                return;
            }
    });
    if (!found) return false;
    // Clicking waits for the walk to end, so an operation that changes the scene does not do so in
    // mid-iteration. The result is true even if click() finds nothing to call.
    found->click();
    return true;
}

void Button::validate(std::vector<std::string>& problems) const {
    for (const std::string& key : shortcuts)
        if (Input::canonicalKey(key).empty())
            problems.push_back("shortcut \"" + key +
                               "\" names no key (keys go by the game's names: \"Space\", "
                               "\"1\", \"P\", \"Gamepad A\")");
    for (const std::string& a : actions)
        if (!Actions::defined(a)) problems.push_back("action \"" + a + "\" is no action of the game");
    if (operation.empty()) return;
    const Component* c = target.get();
    if (!c) {
        problems.push_back("operation \"" + operation + "\" is bound but \"target\" names no component");
        return;
    }
    const OpInfo* op = c->type().findOp(operation);
    if (!op) problems.push_back(c->type().name + " has no operation \"" + operation + "\"");
}

} // namespace rr
