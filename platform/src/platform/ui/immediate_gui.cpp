/*
 * Collects the boxes and labels of one frame into a command list. Components register a callback
 * each, and run() empties the list, calls the callbacks in the order they were registered, then
 * lets the notice and the statistics append theirs. Later commands lie over earlier ones, so the
 * order of the calls matters. The state belongs to the current Engine.
 */
#include "platform/ui/immediate_gui.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/notice.h"
#include "platform/ui/stats_overlay.h"

namespace rr {
namespace {

struct Entry {
    Ref<Component> owner;
    ImmediateGui::Callback callback;
};

struct State {
    std::vector<Entry> entries;
    std::vector<ImmediateGui::Command> commands;
    // The size reported until the first run() stores the real one; reset() leaves it as it is.
    int width = 1280, height = 720;
};

State& st() {
    return Engine::current().part<State>();
}

} // namespace

// An owner has at most one callback. Adding again swaps it in place, so the owner keeps its
// position in the drawing order.
void ImmediateGui::add(Ref<Component> owner, Callback callback) {
    auto& entries = st().entries;
    for (Entry& e : entries)
        if (e.owner == owner) {
            e.callback = std::move(callback);
            return;
        }
    entries.push_back({owner, std::move(callback)});
}

// Entries whose owner has died are swept out in the same pass, whichever owner was asked for.
void ImmediateGui::remove(const Component* owner) {
    std::erase_if(st().entries, [&](const Entry& e) { return !e.owner || e.owner.get() == owner; });
}

void ImmediateGui::run(int screenWidth, int screenHeight) {
    State& s = st();
    s.width = screenWidth;
    s.height = screenHeight;
    // Cleared at the start and not at the end, so commands() still holds the finished frame until
    // the next run.
    s.commands.clear();
    std::erase_if(s.entries, [](const Entry& e) { return !e.owner; });
    // A callback may add or remove others: walk a copy, and ask each owner again as its turn comes.
    const std::vector<Entry> entries = s.entries;
    for (const Entry& e : entries) {
        Component* c = e.owner.get();
        // Looked up in the live list, so an owner removed by an earlier callback is skipped. One
        // added during the walk waits for the next run, and a callback replaced during the walk
        // still runs in its old form this time.
        bool registered = std::any_of(s.entries.begin(), s.entries.end(),
                                      [&](const Entry& r) { return r.owner == e.owner; });
        if (c && registered && c->isActiveAndEnabled() && e.callback) e.callback();
    }
    // The platform's own notice and the draw statistics go over everything the scene drew.
    Notice::draw(screenWidth, screenHeight);
    StatsOverlay::draw(screenWidth, screenHeight);
}

int ImmediateGui::screenWidth() {
    return st().width;
}

int ImmediateGui::screenHeight() {
    return st().height;
}

void ImmediateGui::label(const Rect& rect, std::string_view text, float fontSize, Vec3 color,
                         TextAlignment alignment, TextVerticalAlignment vertical) {
    Command c;
    c.kind = Command::Label;
    c.rect = rect;
    c.color = color;
    c.text = std::string(text);
    c.fontSize = fontSize;
    c.alignment = alignment;
    c.vertical = vertical;
    st().commands.push_back(std::move(c));
}

void ImmediateGui::box(const Rect& rect, Vec3 color, float alpha) {
    Command c;
    c.kind = Command::Box;
    c.rect = rect;
    c.color = color;
    c.alpha = alpha;
    st().commands.push_back(std::move(c));
}

// Refers to the live list: later label() and box() calls add to it, and the next run() empties it.
const std::vector<ImmediateGui::Command>& ImmediateGui::commands() {
    return st().commands;
}

void ImmediateGui::reset() {
    st().entries.clear();
    st().commands.clear();
}

} // namespace rr
