/*
 * Shows advertisements over the game as widgets in a scene of their own: one full-screen ad at a
 * time, and one banner. present() builds the widget tree and records it in the engine's State;
 * from then on update() advances the ad's clock, grants the reward and rewrites the captions,
 * while processInput() feeds the ad's buttons. However a full-screen ad ends, by its button, its
 * own timer or the autopilot, it passes through finish(), which only asks for input to be given
 * back. The giving back is done near the end of update(), which is also where destroyed widgets
 * leave the scene.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>
#include <memory>

#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace rr {

// The buttons of an ad view: the close (or skip) button and the ad's call to action.
class AdView : public ComponentOf<AdView> {
    RR_COMPONENT(AdView)
  public:
    // Ignored unless this view belongs to the ad on screen and closeAfter has passed.
    void Close();
    // Opens the ad's link, if it has one, and tells the listener; the ad stays on screen.
    void Open();
};

namespace {

// These are set as the buttons' arguments in bind(), and the autopilot clicks by them; the
// entities themselves are named "Close" and "Action".
constexpr const char* kCloseName = "CloseAd";
constexpr const char* kOpenName = "OpenAd";
constexpr int kBannerOrder = 1000, kFullScreenOrder = 1001;
constexpr Vec3 kInk{0.06f, 0.06f, 0.08f};
// How long the autopilot's hand takes to reach the close button once it may.
constexpr float kAutopilotReaction = 0.6f;
// How long the autopilot waits past a reward that does not come before it gives up and closes.
constexpr float kAutopilotPatience = 2.0f;

// One full-screen ad, from present() until finish() or reset(). The reward widgets stay null for
// the other kinds of ad, so refresh() tests each handle before using it.
struct Showing {
    AdOverlay::FullScreen ad; // the one on screen
    AdOverlay::Listener listener;
    EntityRef root;
    Ref<Button> close;
    Ref<Text> closeLabel;
    Ref<Text> rewardLabel;
    Ref<Image> rewardFill;
    // The sum of the dt given to update(); every time limit of the ad is measured against it.
    float elapsed = 0;
    bool rewarded = false;
    float rewardedAt = 0;
    // Set by the first processInput() under this ad. An ad that ends before that has taken nothing
    // from the game, so finish() then asks for nothing to be given back.
    bool inputTaken = false;
    Ref<Button> gameFocus; // the game's focused button, given back when the ad closes
};

struct State {
    // Made on first use by scene() and shared by the banner and the full-screen ad.
    std::unique_ptr<Scene> scene;
    std::optional<Showing> showing;
    EntityRef banner;
    EntityRef bannerStrip;
    // An ad closed: what it held is let go and the game's focus comes back, after the input step.
    bool giveBack = false;
    // Copied from Showing by finish(), because Showing is gone by the time update() restores the
    // focus.
    Ref<Button> gameFocus;
    // The keys and pointers pressed while an ad covered the screen: the ad's presses, to the end.
    std::vector<std::string> keysTaken;
    std::vector<int> pointersTaken;
};

State& st() {
    return Engine::current().part<State>();
}

// With both anchors on one point, `size` is the widget's whole size; with anchors apart it is
// added to the span between them, so anchors 0..1 with an empty size fill the parent.
Entity* widget(Scene& scene, const std::string& name, Entity* parent, Vec3 anchorMin, Vec3 anchorMax,
               Vec3 position, Vec3 size, Vec3 pivot = {0.5f, 0.5f, 0}) {
    Entity* e = scene.createEntity(name, parent);
    auto* rt = e->addComponent<RectTransform>();
    rt->setAnchorMin(anchorMin);
    rt->setAnchorMax(anchorMax);
    rt->setPivot(pivot);
    rt->setAnchoredPosition(position);
    rt->setSizeDelta(size);
    return e;
}

// Places a widget's middle relative to one point of the parent, y up. The headline, 70 tall at y
// -360 from the card's top, therefore covers 325 to 395 reference pixels below that top.
Entity* at(Scene& scene, const std::string& name, Entity* parent, Vec3 anchor, Vec3 position, Vec3 size) {
    return widget(scene, name, parent, anchor, anchor, position, size);
}

// Sets the texture's name and index together, as they must agree. `catches` false lets pointers
// pass to what lies behind.
Image* paint(Entity* e, Vec3 color, float alpha = 1, const std::string& texture = "roundRect",
             bool catches = true) {
    auto* img = e->addComponent<Image>();
    img->color = color;
    img->alpha = alpha;
    img->texture = {texture, uiTextureIndex(texture)};
    img->raycastTarget = catches;
    return img;
}

// The text fills its parent and keeps Text's default of not catching pointers, so a press on a
// button's caption reaches the button.
Text* label(Scene& scene, Entity* parent, const std::string& text, float size, Vec3 color, bool bold = true,
            const std::string& name = "Label") {
    Entity* e = widget(scene, name, parent, {0, 0, 0}, {1, 1, 0}, {}, {});
    auto* t = e->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->alignment = TextAlignment::center;
    t->verticalAlignment = TextVerticalAlignment::middle;
    return t;
}

// Adds the same amount to each channel and clamps to 0..1: 0.95 shaded by 0.1 gives 1.
Vec3 shade(Vec3 c, float by) {
    auto f = [by](float v) { return std::fmin(1.0f, std::fmax(0.0f, v + by)); };
    return {f(c.x), f(c.y), f(c.z)};
}

// Both roots use the same reference size, so the positions and sizes in this code are in units of
// a 1280 x 720 screen.
Entity* canvasRoot(Scene& scene, const std::string& name, int order) {
    Entity* e = scene.createEntity(name);
    auto* c = e->addComponent<Canvas>();
    c->referenceWidth = 1280;
    c->referenceHeight = 720;
    c->matchWidthOrHeight = 0.5f;
    c->sortOrder = order;
    return e;
}

// The ad's picture: its art shapes in a rounded panel.
void picture(Scene& scene, Entity* box, const HouseAd& ad) {
    paint(box, shade(ad.background, 0.1f), 1, "roundRect", false);
    int i = 0;
    for (const HouseAdShape& s : ad.art) {
        // A shape's numbers are fractions of the box, y measured up from its bottom, and become
        // anchors: x 0.25 with width 0.5 runs from a quarter to three quarters across. The art
        // thus scales with the box, both in the large card and in the banner's thumbnail.
        Entity* e = widget(scene, "Art" + std::to_string(i++), box, {s.x, s.y, 0},
                           {s.x + s.width, s.y + s.height, 0}, {}, {});
        paint(e, s.color, 1, s.texture, false);
    }
}

// `op` must be one of the names given in AdView::describe(), since the button finds its method by
// that name.
Button* bind(Entity* e, AdView* view, const char* op, const char* name) {
    auto* b = e->addComponent<Button>();
    b->target = view;
    b->operation = op;
    b->argument = name;
    return b;
}

// Stores the handles that refresh() and finish() need in `s`, so `s` must already be the record
// kept in State.
void buildFullScreen(Showing& s) {
    Scene& scene = AdOverlay::scene();
    const HouseAd& ad = s.ad.ad;
    Entity* root = canvasRoot(scene, "FullScreenAd", kFullScreenOrder);
    auto* view = root->addComponent<AdView>();
    s.root = root;
    // Opaque and catching every pointer: nothing of the game shows or is reached through it.
    paint(widget(scene, "Backdrop", root, {0, 0, 0}, {1, 1, 0}, {}, {}), ad.background, 1, "");

    Entity* card = at(scene, "Card", root, {0.5f, 0.5f, 0}, {0, 0, 0}, {680, 600, 0});
    picture(scene, at(scene, "Picture", card, {0.5f, 1, 0}, {0, -160, 0}, {600, 300, 0}), ad);
    label(scene, at(scene, "Headline", card, {0.5f, 1, 0}, {0, -360, 0}, {660, 70, 0}), ad.headline, 54,
          ad.accent);
    label(scene, at(scene, "Body", card, {0.5f, 1, 0}, {0, -432, 0}, {640, 64, 0}), ad.body, 24, {1, 1, 1},
          false);
    // An ad without action text gets no button, and so no way to reach Open().
    if (!ad.action.empty()) {
        Entity* action = at(scene, "Action", card, {0.5f, 1, 0}, {0, -530, 0}, {440, 76, 0});
        paint(action, ad.accent);
        Button* b = bind(action, view, "Open", kOpenName);
        b->normalColor = {1, 1, 1};
        label(scene, action, ad.action, 28, kInk);
    }

    Entity* badge = at(scene, "Badge", root, {0, 1, 0}, {64, -44, 0}, {76, 38, 0});
    paint(badge, {1, 1, 1}, 0.85f, "roundRect", false);
    label(scene, badge, "Ad", 22, kInk);

    // The middle is 118 in and 48 down from the top right corner; at 200 x 64 that leaves margins
    // of 18 and 16.
    Entity* close = at(scene, "Close", root, {1, 1, 0}, {-118, -48, 0}, {200, 64, 0});
    paint(close, {0, 0, 0}, 0.65f);
    Button* b = bind(close, view, "Close", kCloseName);
    b->shortcuts = {"Escape", "Gamepad B"};
    // Off until refresh() finds that closing is allowed; present() calls it at once, so an ad with
    // closeAfter 0 can be closed from the start.
    b->interactable = false;
    s.close = b;
    s.closeLabel = label(scene, close, "", 24, {1, 1, 1});

    if (s.ad.kind == AdOverlay::Kind::Rewarded) {
        Entity* bar = at(scene, "RewardBar", root, {0.5f, 0, 0}, {0, 44, 0}, {600, 44, 0});
        paint(bar, {0, 0, 0}, 0.6f, "", false);
        // The fill spans the whole bar, and its fillAmount, growing from the left, shows the
        // progress.
        Entity* fill = widget(scene, "Fill", bar, {0, 0, 0}, {1, 1, 0}, {}, {});
        s.rewardFill = paint(fill, ad.accent, 0.9f, "", false);
        s.rewardFill->setFillAmount(0);
        s.rewardLabel = label(scene, bar, "", 22, {1, 1, 1});
    }
}

// The small allowance absorbs rounding in the summed frame times: 4.99995 counts as having reached
// 5.
bool closeAllowed(const Showing& s) {
    return s.elapsed + 1e-4f >= s.ad.closeAfter;
}

// Rounds up, so the count shows 1 until the time is really over: 2.1 gives 3. The allowance keeps
// 3.00005 at 3 instead of 4, and a negative time gives 0.
int secondsLeft(float left) {
    return static_cast<int>(std::ceil(std::fmax(0.0f, left) - 1e-4f));
}

// Derives the captions, the close button's state and the reward bar from the record alone, so it
// can be called at any moment after the widgets are built.
void refresh(Showing& s) {
    const bool allowed = closeAllowed(s);
    if (Button* b = s.close.get()) b->interactable = allowed;
    const bool splash = s.ad.kind == AdOverlay::Kind::Splash;
    std::string text;
    // A splash with closeAfter 5 reads "SKIP IN 4" at 1.2 seconds. Once closing is allowed, a
    // rewarded ad still says "SKIP" until the reward is earned, because closing then forgoes it.
    if (!allowed)
        text = std::string(splash ? "SKIP IN " : "CLOSE IN ") +
               std::to_string(secondsLeft(s.ad.closeAfter - s.elapsed));
    else if (splash)
        text = "SKIP  >";
    else if (s.ad.kind == AdOverlay::Kind::Rewarded && !s.rewarded)
        text = "SKIP  X";
    else
        text = "CLOSE  X";
    if (Text* t = s.closeLabel.get()) t->text = text;
    if (s.ad.kind == AdOverlay::Kind::Rewarded) {
        // Keeps the division below valid when rewardAfter is 0.
        const float of = std::fmax(s.ad.rewardAfter, 1e-3f);
        // setFillAmount() clamps, so the bar simply stays full when time runs past rewardAfter
        // without a reward.
        if (Image* f = s.rewardFill.get()) f->setFillAmount(s.rewarded ? 1.0f : s.elapsed / of);
        if (Text* t = s.rewardLabel.get())
            t->text = s.rewarded
                          ? "REWARD EARNED"
                          : "REWARD IN " + std::to_string(secondsLeft(s.ad.rewardAfter - s.elapsed)) + " s";
    }
}

// Ends the full-screen ad; the listener hears it after the overlay is gone from the record.
void finish() {
    State& state = st();
    if (!state.showing) return;
    Showing& s = *state.showing;
    if (Entity* root = s.root.get()) state.scene->destroy(root);
    state.giveBack = s.inputTaken;
    state.gameFocus = s.gameFocus;
    // Moved out first, since the reset destroys the listener. Calling it last, with no ad on
    // record, lets the callback present() the next one straight away.
    auto closed = std::move(s.listener.closed);
    state.showing.reset();
    if (closed) closed();
}

} // namespace

void AdView::describe(Describe<AdView>& d) {
    d.op("Close", &AdView::Close);
    d.op("Open", &AdView::Open);
}
RR_REGISTER_COMPONENT(AdView)

void AdView::Close() {
    // The root check turns away a click from a view whose ad is no longer the one showing.
    State& state = st();
    if (!state.showing || state.showing->root.get() != &entity() || !closeAllowed(*state.showing)) return;
    finish();
}

void AdView::Open() {
    State& state = st();
    if (!state.showing || state.showing->root.get() != &entity()) return;
    if (!state.showing->ad.ad.link.empty()) Application::openUrl(state.showing->ad.ad.link);
    // Called through a copy, so the function outlives the call even if the callback ends the ad.
    if (auto clicked = state.showing->listener.clicked) clicked();
}

const char* AdOverlay::kindName(Kind kind) {
    switch (kind) {
    case Kind::Interstitial:
        return "interstitial";
    case Kind::Rewarded:
        return "rewarded";
    case Kind::Splash:
        return "splash";
    }
    // Reached only by a value outside the enum.
    return "?";
}

Scene& AdOverlay::scene() {
    State& s = st();
    if (!s.scene) {
        s.scene = std::make_unique<Scene>();
        s.scene->name = "AdOverlay";
    }
    return *s.scene;
}

// Refuses, and leaves the running ad as it is, when one is already on screen; the new listener
// then hears nothing.
bool AdOverlay::present(FullScreen ad, Listener listener) {
    State& s = st();
    if (s.showing) return false;
    // The record is put in place before building, because the build writes its widget handles into
    // it.
    s.showing.emplace();
    s.showing->ad = std::move(ad);
    s.showing->listener = std::move(listener);
    buildFullScreen(*s.showing);
    refresh(*s.showing);
    return true;
}

bool AdOverlay::covering() {
    return st().showing.has_value();
}

void AdOverlay::update(float dt) {
    State& state = st();
    if (state.showing) {
        Showing& s = *state.showing;
        s.elapsed += dt;
        if (s.ad.kind == Kind::Rewarded && !s.rewarded && !s.ad.withholdReward &&
            s.elapsed + 1e-4f >= s.ad.rewardAfter) {
            // Marked before the listener is told, so the reward is granted once per ad.
            s.rewarded = true;
            s.rewardedAt = s.elapsed;
            if (auto rewarded = s.listener.rewarded) rewarded();
        }
        // The callback may have ended the ad, which leaves `s` dangling; from here on the record
        // is looked up again before each step.
        if (state.showing) refresh(*state.showing);
        // A closesItselfAfter of 0 or less means the ad waits to be closed.
        if (state.showing && state.showing->ad.closesItselfAfter > 0 &&
            state.showing->elapsed + 1e-4f >= state.showing->ad.closesItselfAfter)
            finish();
        // The autopilot watches a rewarded ad to its reward, then closes it as a player would.
        if (state.showing && Application::isAutopilot()) {
            const Showing& a = *state.showing;
            float ready = a.ad.closeAfter;
            // With closeAfter 5 and a reward at 15 the autopilot closes at 15.6; if the reward is
            // withheld it waits until 17.6. The time is at least closeAfter, so Close() will not
            // refuse the click.
            if (a.ad.kind == Kind::Rewarded)
                ready = std::fmax(ready, a.rewarded ? a.rewardedAt : a.ad.rewardAfter + kAutopilotPatience);
            if (a.elapsed >= ready + kAutopilotReaction) clickByName(kCloseName);
        }
    }
    // Runs in this same call when the ad ended above, or in the next update() when a click in
    // processInput() ended it.
    if (state.giveBack) {
        state.giveBack = false;
        // What is still held of the ad's presses is let go by the player after the ad: the game
        // never hears it, neither the release nor the key held.
        for (const std::string& k : state.keysTaken)
            Input::Feed::claimKey(k);
        for (int id : state.pointersTaken)
            Input::Feed::claimPointer(id);
        state.keysTaken.clear();
        state.pointersTaken.clear();
        Ui::releaseAll();
        Focus::reset();
        // The focus is set after the reset, which would otherwise clear it. If the game's button
        // has gone meanwhile, nothing is focused.
        if (Button* focus = state.gameFocus.get()) Focus::set(focus);
        state.gameFocus = nullptr;
    }
    if (state.scene) state.scene->processRemovals();
}

void AdOverlay::processInput() {
    State& s = st();
    // The first input step under the ad: whatever the game held is let go, its focus put aside.
    if (s.showing && !s.showing->inputTaken) {
        s.showing->inputTaken = true;
        // Must be read before Focus::reset() below forgets it.
        s.showing->gameFocus = Focus::current();
        Ui::releaseAll();
        Focus::reset();
    }
    // A click on the close button ends the ad inside this call, so nothing after it reads
    // `s.showing`. The presses are still noted below, for update() to claim.
    Ui::processInput(scene());
    // Noted after the ad has read them: claimed at once, its own close button would not hear them.
    for (std::string& k : Input::Feed::keysDown())
        s.keysTaken.push_back(std::move(k));
    // Presses are claimed here at once, unlike keys, which are claimed when the ad gives the input
    // back.
    for (const auto& e : Input::Feed::pointerEvents())
        if (e.kind == Input::Feed::PointerEvent::Down) {
            s.pointersTaken.push_back(e.pointer.id);
            Input::Feed::claimPointer(e.pointer.id);
        }
}

bool AdOverlay::clickByName(const std::string& name) {
    return Button::clickByName(scene(), name);
}

void AdOverlay::showBanner(const HouseAd& ad, AdMediationSdk::BannerPosition position, Rgba background) {
    // A new banner replaces the old one, whose widgets are gone before the new ones are built.
    hideBanner();
    using P = AdMediationSdk::BannerPosition;
    Scene& scene = AdOverlay::scene();
    Entity* root = canvasRoot(scene, "Banner", kBannerOrder);
    st().banner = root;
    const bool top = position == P::TopLeft || position == P::TopCenter || position == P::TopRight;
    const bool middle = position == P::Centered;
    // x and y serve as both anchor and pivot, which keeps the banner inside the screen at any
    // edge: with y 1 the strip's top lies on the screen's top, with y 0 its bottom on the screen's
    // bottom. BottomRight gives x 1, y 0.
    const float y = top ? 1.0f : middle ? 0.5f : 0.0f;
    const float x = position == P::TopLeft || position == P::BottomLeft     ? 0.0f
                    : position == P::TopRight || position == P::BottomRight ? 1.0f
                                                                            : 0.5f;
    // A strip of the background colour across the screen at the banner's edge, the creative on it.
    Entity* strip =
        widget(scene, "Strip", root, {0, y, 0}, {1, y, 0}, {}, {0, kBannerHeight, 0}, {0.5f, y, 0});
    st().bannerStrip = strip;
    paint(strip, {background.r, background.g, background.b}, background.a, "", false);
    Entity* creative = widget(scene, "Creative", strip, {x, 0.5f, 0}, {x, 0.5f, 0}, {},
                              {kBannerWidth, kBannerHeight, 0}, {x, 0.5f, 0});
    paint(creative, ad.background, 1, "", false);
    picture(scene, at(scene, "Picture", creative, {0, 0.5f, 0}, {34, 0, 0}, {56, 52, 0}), ad);
    // Stretched over the creative, 110 narrower and shifted right by 30: it starts 85 from the
    // left, past the picture that ends at 62, and stops 25 short of the right edge.
    Entity* words = widget(scene, "Words", creative, {0, 0, 0}, {1, 1, 0}, {30, 0, 0}, {-110, -6, 0});
    Text* head = label(scene, at(scene, "Headline", words, {0.5f, 1, 0}, {0, -15, 0}, {360, 28, 0}),
                       ad.headline, 22, ad.accent);
    head->alignment = TextAlignment::left;
    Text* body = label(scene, at(scene, "Body", words, {0.5f, 0, 0}, {0, 14, 0}, {360, 24, 0}), ad.body, 15,
                       {1, 1, 1}, false);
    body->alignment = TextAlignment::left;
    // One line under the headline: a longer pitch is set smaller rather than run off the strip.
    body->minFontSize = 11;
    Entity* badge = at(scene, "Badge", creative, {1, 1, 0}, {-16, -12, 0}, {26, 18, 0});
    paint(badge, {1, 1, 1}, 0.85f, "roundRect", false);
    label(scene, badge, "Ad", 12, kInk);
}

void AdOverlay::hideBanner() {
    State& s = st();
    // A live banner implies that the scene exists; without one, only the pending removals below
    // are carried out.
    if (Entity* b = s.banner.get()) s.scene->destroy(b);
    s.banner = nullptr;
    s.bannerStrip = nullptr;
    if (s.scene) s.scene->processRemovals();
}

// Measures the full-width strip, not just the creative, and gives nothing when no banner is up.
std::optional<Rect> AdOverlay::bannerRect(int screenWidth, int screenHeight) {
    Entity* strip = st().bannerStrip.get();
    if (!strip) return std::nullopt;
    const int w = Canvas::screenWidth(), h = Canvas::screenHeight();
    // worldRect() answers for the canvas's current screen size, so the asked size is set just for
    // the measurement and the former one put back.
    Canvas::setScreenSize(screenWidth, screenHeight);
    Rect r = strip->getComponent<RectTransform>()->worldRect();
    Canvas::setScreenSize(w, h);
    return r;
}

// Drops everything without calling a listener or restoring the game's focus. The handles are
// cleared before the scene they point into is destroyed.
void AdOverlay::reset() {
    State& s = st();
    s.showing.reset();
    s.banner = nullptr;
    s.bannerStrip = nullptr;
    s.giveBack = false;
    s.gameFocus = nullptr;
    s.keysTaken.clear();
    s.pointersTaken.clear();
    s.scene.reset();
}

} // namespace rr
