/*
 * Animates a payout from the point where it was earned to where it ends up. play() and gold() only
 * queue records: moving pieces, gold still being counted, and amount labels. update() ages those
 * lists each frame, moves what is in the air and drops what has finished, calling land() to reveal
 * a hidden basket or start the pill's bump. Sprites come from copyOf() and go back through
 * release(), which keeps them for reuse. Positions stay in screen pixels until place() turns them
 * into local ones.
 */
#include "ui/ClaimFlight.hpp"

#include <algorithm>
#include <cmath>

#include "items/EffectManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextRasterizer.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/AudioService.hpp"
#include "presentation/TemplateFinder.hpp"
#include "rules/ComfortLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/UIManager.hpp"

namespace Tumblepaw::UIModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<ClaimFlight>("ClaimFlight").done();

constexpr const char* GOLD_TARGET = "Wrapper/Top/GoldBack/Coin";
constexpr const char* GOLD_PILL = "Wrapper/Top/GoldBack";
constexpr const char* DROP_EGG = "Wrapper/Top/SpawnBar/Egg";
constexpr const char* DOUBLE_BUTTON = "Wrapper/Double/DoubleButton";
constexpr float BUMP_TIME = 0.2f;
// Extra scale at the bump's peak: the pill reaches 1.08 halfway through, at 0.1 s, and is back at
// 1 by 0.2 s.
constexpr float BUMP_SIZE = 0.08f;
constexpr float AMOUNT_RISE = 36;  // reference units over its life
constexpr float AMOUNT_MIN_WIDTH = 96;

void setAlpha(engine::SceneNode* n, float a) {
    if (!n) return;
    std::vector<engine::Graphic*> graphics;
    n->getComponentsInChildren<engine::Graphic>(graphics, true);
    for (engine::Graphic* g : graphics) g->setGroupAlpha(a);
}

// A point along a short arc that bows upward, a fifth of the way's length at its middle.
engine::Vec2 arcAt(engine::Vec2 from, engine::Vec2 to, float t) {
    // A quadratic Bezier whose control point sits a fifth of the distance off the midpoint; the
    // curve itself rises half as far. From (0, 0) to (100, 0) the control is (50, 20), and t = 0.5
    // gives (50, 10).
    const engine::Vec2 d = to - from;
    const engine::Vec2 mid = (from + to) * 0.5f;
    engine::Vec2 normal{-d.y, d.x};
    // The perpendicular points down when the flight goes left, so it is turned over to keep the
    // bow upward.
    if (normal.y < 0) normal = normal * -1.0f;
    const engine::Vec2 control = mid + normal * 0.2f;
    const float u = 1 - t;
    return from * (u * u) + control * (2 * u * t) + to * (t * t);
}
}  // namespace

// Returns null when the template can't be loaded or instantiated, or its root has no ClaimFlight,
// so callers have to check the result.
ClaimFlight* ClaimFlight::get() {
    if (ClaimFlight* f = i()) return f;
    auto layout = TemplateFinder::getTemplate(TEMPLATE);
    if (!layout) {
        engine::log::warning("can't load: {}", TEMPLATE);
        return nullptr;
    }
    std::string err;
    engine::SceneNode* made = engine::instantiate(*layout, nullptr, &err);
    if (!made) {
        engine::log::error("{}", err);
        return nullptr;
    }
    return made->getComponent<ClaimFlight>();
}

// Accepts null, so the result of hudNode() can be passed straight in; a missing control and one
// without a screen rect both give nullopt.
std::optional<engine::Vec2> ClaimFlight::centreOf(const engine::SceneNode* control) {
    if (!control) return std::nullopt;
    auto r = engine::UiLayout::screenRect(*control);
    if (!r) return std::nullopt;
    return engine::Vec2{r->x + r->w * 0.5f, r->y + r->h * 0.5f};
}

// A node that is inactive, itself or through a parent, counts as absent, so nothing is sent
// towards a HUD that is not on screen.
engine::SceneNode* ClaimFlight::hudNode(const char* path) const {
    UIManager* hud = UIManager::i();
    engine::SceneNode* n = hud ? hud->node()->find(path) : nullptr;
    return n && n->activeInHierarchy() ? n : nullptr;
}

// Spares are matched by node name and come back active, with the scale and alpha that release()
// reset. Whatever else the last use changed, such as an image's sprite or a label's width, is
// still there and is for the caller to set.
engine::SceneNode* ClaimFlight::copyOf(const char* name) {
    engine::SceneNode* original = node()->find(name);
    if (!original) {
        engine::log::error("flight layer has no {}", name);
        return nullptr;
    }
    // Spare copies of the same piece are reused, so a busy sale streak makes nothing new.
    for (size_t k = 0; k < spare_.size(); ++k)
        if (engine::SceneNode* n = spare_[k].get(); n && n->name == name) {
            spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(k));
            n->setActive(true);
            return n;
        }
    std::string err;
    engine::SceneNode* n = engine::cloneNode(*original, node(), &err);
    if (!n) {
        engine::log::error("flight piece copy failed: {}", err);
        return nullptr;
    }
    // The copy must carry exactly this name, or the spare search above would not find it after its
    // release.
    n->name = name;
    n->setActive(true);
    return n;
}

// Keeps the node hidden for reuse instead of destroying it. Scale and alpha are restored here
// because copyOf() doesn't do so for a spare. An empty ref is simply cleared.
void ClaimFlight::release(engine::Ref<engine::SceneNode>& ref) {
    if (engine::SceneNode* n = ref.get()) {
        n->setActive(false);
        n->localScale = {1, 1, 1};
        setAlpha(n, 1);
        spare_.push_back(ref);
    }
    ref = nullptr;
}

// The result is in this node's own space, so it suits pieces that hang directly under it. Depth is
// kept, and without a frame the piece stays where it was.
void ClaimFlight::place(engine::SceneNode& n, engine::Vec2 screen) const {
    auto root = engine::UiLayout::frame(*node());
    if (!root) return;
    const engine::Vec2 local = root->toLocal(screen);
    n.localPosition = {local.x, local.y, n.localPosition.z};
}

// Length in pixels of one vertical layout unit. At 2 pixels per unit, a rise of 36 units becomes
// 72 pixels.
float ClaimFlight::pixelsPerUnit() const {
    auto root = engine::UiLayout::frame(*node());
    return root ? std::abs(root->toScreen.applyVector({0, 1}).y) : 1.0f;
}

std::optional<engine::Vec2> ClaimFlight::tileScreenPoint(const engine::SceneNode& basket) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vec3 s = camera->worldToScreenPoint(basket.position());
    return engine::Vec2{s.x, s.y};
}

void ClaimFlight::writeAmount(engine::Vec2 at, const std::string& text) {
    engine::SceneNode* label = copyOf("Amount");
    if (!label) return;
    // A cream tag as wide as its text, so it reads over a panel or the sea alike.
    if (engine::SceneNode* l = label->find("Label"))
        if (auto* t = l->getComponent<engine::Text>()) {
            t->text = text;
            if (label->rect) {
                engine::TextStyle style;
                style.pixelSize = static_cast<int>(
                    std::lround(static_cast<float>(t->fontSize) * engine::Text::sizeScale()));
                const float w = engine::TextRasterizer::measure(text, style).x;
                // Measured width plus 36 for padding, with 24 units per byte of text when
                // measuring gives nothing. A measured 40 makes 76 and is raised to 96; an
                // unmeasured "+12K" makes 24 * 4 + 36 = 132.
                label->rect->sizeDelta.x = std::max(AMOUNT_MIN_WIDTH, (w > 0 ? w : 24.0f * text.size()) + 36);
            }
        }
    place(*label, at);
    label->setAsLastSibling();  // over the coins that leave from under it
    amounts_.push_back({engine::Ref<engine::SceneNode>(label), at, 0});
}

// Queues a piece even when it has no sprite, because landing is also what makes a hidden basket
// visible again. Such a piece lands as soon as its delay is over.
void ClaimFlight::fly(Kind kind, engine::Vec2 from, engine::Vec2 to, float delay, engine::SceneNode* basket) {
    const char* name = kind == Kind::COIN ? "Coin" : "Basket";
    engine::SceneNode* sprite = ComfortLogic::isReducedMotion() ? nullptr : copyOf(name);
    if (sprite) {
        // The three kinds other than COIN share the "Basket" piece, so the picture is set on each
        // use; a reused spare may still show the previous kind's.
        if (auto* img = sprite->getComponent<engine::Image>(); img && kind == Kind::DOUBLE)
            img->sprite = "Sprites/icon_Earnx2";
        else if (img && kind != Kind::COIN)
            img->sprite = "Sprites/eggicon";
        sprite->setActive(false);  // shown when its turn comes
    }
    Piece p;
    p.kind = kind;
    p.sprite = sprite;
    p.basket = basket;
    p.from = from;
    p.to = to;
    // With reduced motion there is no flight to wait for, so the piece lands on the next update.
    p.delay = ComfortLogic::isReducedMotion() ? 0 : delay;
    pieces_.push_back(std::move(p));
}

void ClaimFlight::gold(engine::Vec2 from, double amount) {
    // Written as a negation so that NaN is refused along with zero and negative amounts.
    if (!(amount > 0)) return;
    engine::SceneNode* target = hudNode(GOLD_TARGET);
    auto to = centreOf(target);
    Gold g;
    g.amount = amount;
    if (!to || ComfortLogic::isReducedMotion()) {
        // Nothing to fly to (a mini-game has the screen) or nothing may fly: the pill counts up.
        g.firstLand = 0;
        g.lastLand = 0;
        golds_.push_back(g);
        writeAmount(from, "+" + BoxItemModule::EffectManager::popText(amount));
        return;
    }
    for (int k = 0; k < COINS; ++k) {
        // A small spread at the start, so the coins read as several.
        const float a = static_cast<float>(k) * 2.4f;
        // The first coin starts exactly at the point, since k > 0 is 0 for it. The others sit
        // around an ellipse, each 2.4 radians further on: coin 1 is offset by about (-10.3, +6.8)
        // pixels.
        const engine::Vec2 start{from.x + std::cos(a) * 14.0f * static_cast<float>(k > 0),
                                 from.y + std::sin(a) * 10.0f * static_cast<float>(k > 0)};
        fly(Kind::COIN, start, *to, STAGGER * static_cast<float>(k), nullptr);
    }
    // These times must match the coins queued above: the first lands at 0.55 s and the last at
    // 0.55 + 0.07 * 4 = 0.83 s, so the pill's count is complete at 1.03 s.
    g.firstLand = FLY;
    g.lastLand = FLY + STAGGER * (COINS - 1);
    golds_.push_back(g);
    writeAmount(from, "+" + BoxItemModule::EffectManager::popText(amount));
}

// laterDelay grows by 0.14 s per basket sent, and the held and double pieces take whatever it has
// reached. Three baskets from 0.45 leave at 0.45, 0.59 and 0.73, and those two pieces at 0.87.
void ClaimFlight::play(engine::Vec2 from, const RewardGranter::Receipt& receipt, float laterDelay) {
    gold(from, receipt.gold);
    for (const auto& ref : receipt.baskets) {
        engine::SceneNode* basket = ref.get();
        if (!basket) continue;
        auto to = tileScreenPoint(*basket);
        // Checked before the basket is hidden: one without a screen point gets no flight and so
        // has to stay visible.
        if (!to) continue;
        basket->setActive(false);  // it appears on its tile as the flight lands
        fly(Kind::BASKET, from, *to, laterDelay, basket);
        laterDelay += STAGGER * 2;
    }
    // One egg flies however many baskets are held.
    if (receipt.held > 0)
        if (auto to = centreOf(hudNode(DROP_EGG))) fly(Kind::HELD_BASKET, from, *to, laterDelay, nullptr);
    if (receipt.doubleMode)
        if (auto to = centreOf(hudNode(DOUBLE_BUTTON))) fly(Kind::DOUBLE, from, *to, laterDelay, nullptr);
}

double ClaimFlight::withheldGold() {
    ClaimFlight* f = i();
    if (!f) return 0;
    double held = 0;
    for (const Gold& g : f->golds_) {
        // At least COUNT_TAIL, as lastLand is not before firstLand, so the division is sound. For
        // 100 gold sent as coins the span is 0.83 + 0.2 - 0.55 = 0.48; at age 0.79 half has landed
        // and 50 is still withheld.
        const float span = g.lastLand + COUNT_TAIL - g.firstLand;
        const float landed = std::clamp((g.age - g.firstLand) / span, 0.0f, 1.0f);
        held += g.amount * (1 - landed);
    }
    return held;
}

void ClaimFlight::land(Piece& p) {
    if (engine::SceneNode* b = p.basket.get()) {
        b->setActive(true);
        if (!ComfortLogic::isReducedMotion()) {
            b->localScale = {0.6f, 0.6f, 1};
            engine::Tween::scaleTo(b, 1.0f, 0.25f).ease(engine::Ease::OutBack);
        }
    }
    // Each coin restarts the bump. Coins land 0.07 s apart and a bump takes 0.2 s, so it runs to
    // its end only after the last one.
    if (p.kind == Kind::COIN && !ComfortLogic::isReducedMotion()) bump_ = 0;
}

void ClaimFlight::update() {
    const float dt = engine::Time::deltaTime();
    for (size_t k = 0; k < pieces_.size();) {
        Piece& p = pieces_[k];
        p.age += dt;
        // Negative while the piece waits for its turn. Without a sprite the tiny divisor takes t
        // past 1 almost as soon as the delay is over.
        const float t = (p.age - p.delay) / (p.sprite ? FLY : 1e-6f);
        engine::SceneNode* s = p.sprite.get();
        if (t >= 1) {
            // land() and release() both use p, so they come before the erase. k is not advanced,
            // because the next piece has moved into this slot.
            land(p);
            release(p.sprite);
            pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        if (s && t >= 0) {
            if (!s->activeSelf()) s->setActive(true);
            const float e = engine::easeValue(engine::Ease::InOutQuad, t);
            place(*s, arcAt(p.from, p.to, e));
            // Pops in, then shrinks into where it goes.
            const float scale = t < 0.15f ? 0.6f + 0.4f * t / 0.15f : 1.0f - 0.35f * e;
            // Scale goes from 0.6 to 1 in the first 15% of the flight, then follows the eased
            // progress down to 0.65 on arrival.
            s->localScale = {scale, scale, 1};
        }
        ++k;
    }
    for (auto& g : golds_) g.age += dt;
    // The entry goes just when withheldGold() has counted it down to zero, so removing it causes
    // no jump in the pill.
    std::erase_if(golds_, [](const Gold& g) { return g.age >= g.lastLand + COUNT_TAIL; });

    for (size_t k = 0; k < amounts_.size();) {
        Amount& a = amounts_[k];
        a.age += dt;
        engine::SceneNode* n = a.label.get();
        if (!n || a.age >= AMOUNT_LIFE) {
            release(a.label);
            amounts_.erase(amounts_.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        const float t = a.age / AMOUNT_LIFE;
        if (!ComfortLogic::isReducedMotion()) {
            // Worked out from the starting point each frame, not added up, and converted to pixels
            // because place() takes a screen position.
            const float rise = AMOUNT_RISE * pixelsPerUnit() * engine::easeValue(engine::Ease::OutQuad, t);
            place(*n, {a.at.x, a.at.y + rise});
        }
        // Opaque for the first 60% of its life (0.66 s), then fades in a straight line: t = 0.8
        // gives 0.5. The fade also runs with reduced motion.
        setAlpha(n, t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f);
        ++k;
    }

    // Half a sine wave. The age advances even while the pill is hidden, and the last step writes a
    // scale of exactly 1.
    if (bump_ >= 0) {
        bump_ += dt;
        if (engine::SceneNode* pill = hudNode(GOLD_PILL)) {
            const float s =
                bump_ >= BUMP_TIME ? 1.0f : 1.0f + BUMP_SIZE * std::sin(3.14159265f * bump_ / BUMP_TIME);
            pill->localScale = {s, s, 1};
        }
        if (bump_ >= BUMP_TIME) bump_ = -1;
    }
}

void ClaimFlight::onDestroy() {
    // A basket must never stay hidden because its flight was cut short.
    for (Piece& p : pieces_)
        if (engine::SceneNode* b = p.basket.get()) b->setActive(true);
    pieces_.clear();
}

}  // namespace Tumblepaw::UIModule
