#include "items/EffectManager.hpp"

#include <algorithm>
#include <cmath>

#include "board/MapManager.hpp"
#include "items/Animal.hpp"
#include "master/StringMasterManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextRasterizer.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/AudioService.hpp"
#include "presentation/TemplateFinder.hpp"
#include "rules/GoldLogic.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<EffectManager>("EffectManager").done();

// Popup canvases are laid out in reference units and drawn at this world scale.
constexpr float CANVAS_SCALE = 0.01f;
constexpr float POP_HEIGHT = 32;  // reference units
constexpr float COIN = 24;
constexpr float GAP = 4;
constexpr int GOLD_FONT = 24;
constexpr int LINE_FONT = 24;
constexpr float FREED_LIFT = 0.2f;  // above a freed tile's centre: where the dog's head was
constexpr float MARGIN = 0.03f;     // world units kept free around every popup
constexpr float APPEAR = 0.15f;     // the springy grow-in
constexpr float FADE_FROM = 0.6f;   // fraction of the life spent opaque
constexpr int SAMPLES = 12;
constexpr float FACE_SHARE = 0.75f;       // of a dog's picture, from the top: its head
constexpr float BESIDE = 0.41f;           // half a tile: the places left and right of the owner
constexpr float HEAD_ABOVE_FEET = 0.42f;  // a dog's usual head top, for an owner already gone
// A head moves while a popup rises: the play's hop lifts it by 0.1 and a merge's pop grows it.
constexpr float FACE_PAD_TOP = 0.12f;
constexpr float FACE_PAD_BOTTOM = 0.0f;
constexpr float FACE_PAD_X = 0.06f;
constexpr int STACK = 3;  // a second line of one owner may go above the first, and a third above that

const engine::Color BROWN = engine::Color::fromHex("#8A5A2B");
const engine::Color GOLD = engine::Color::fromHex("#FFC531");
const char* const SPARK_COLOURS[] = {"#FFC531", "#5CC45C", "#4AA3DF", "#FF9F2E", "#FFF6E3", "#E9F7FF"};

// Width in reference units, outline included. The fallback takes 0.6 of the font size per byte, so
// "16" at size 30 counts as 36.
float textWidth(const std::string& s, int fontSize) {
    engine::TextStyle style;
    style.pixelSize = fontSize;
    style.outline = 3;
    float w = engine::TextRasterizer::measure(s, style).x;
    // No font (a build without one): a fair guess for digits.
    if (!(w > 0)) w = 0.6f * fontSize * static_cast<float>(s.size());
    return w;
}

void setRect(engine::SceneNode* n, engine::Vec2 pos, engine::Vec2 size) {
    if (!n) return;
    if (n->rect) {
        n->rect->anchoredPosition = pos;
        n->rect->sizeDelta = size;
    }
    n->localPosition = {pos.x, pos.y, n->localPosition.z};
}

template <class G>
void setAlpha(G* graphic, float a) {
    if (!graphic) return;
    engine::Color c = graphic->color;
    c.a = a;
    graphic->color = c;
}
}  // namespace

engine::SceneNode* EffectManager::newCanvas(const char* templatePath) {
    auto layout = TemplateFinder::getTemplate(templatePath);
    if (!layout) {
        engine::log::warning("can't load: {}", templatePath);
        return nullptr;
    }
    return engine::instantiate(*layout, node());
}

// Prefers a pooled canvas and instantiates the template only when the pool is empty. Pooled
// canvases come back inactive, hence the activation here; null means the template could not be
// loaded.
engine::SceneNode* EffectManager::takeCanvas(Pooler& pool, const char* templatePath) {
    engine::SceneNode* canvas = pool.get();
    if (!canvas) canvas = newCanvas(templatePath);
    if (!canvas) return nullptr;
    canvas->setActive(true);
    engine::Tween::kill(canvas);
    return canvas;
}

void EffectManager::keepClearOf(engine::SceneNode* control) {
    if (control) keepClear_.emplace_back(control);
}

// Controls that are destroyed or hidden reserve no space, so popups may pass where they stood.
std::vector<engine::Rect> EffectManager::keepClearRects() const {
    std::vector<engine::Rect> out;
    for (const auto& ref : keepClear_)
        if (ref && ref->activeInHierarchy())
            if (auto r = engine::UiLayout::screenRect(*ref)) out.push_back(*r);
    return out;
}

engine::Rect EffectManager::worldRect(engine::Vec2 centre, engine::Vec2 size) {
    return {centre.x - size.x * 0.5f - MARGIN, centre.y - size.y * 0.5f - MARGIN, size.x + 2 * MARGIN,
            size.y + 2 * MARGIN};
}

float EffectManager::riseAt(float age) {
    return RISE * engine::easeValue(engine::Ease::OutQuad, age / LIFE);
}

// Every popup rises the same way, so two of them meet only while both live: compare where
// each will be at the same moments over their shared time, and where the new one will be
// against the dogs' heads and the HUD as the camera stands now.
bool EffectManager::fits(engine::Vec2 centre, engine::Vec2 size, bool gold) const {
    if (gold) {
        int live = 0;
        for (const Pop& p : pops_)
            if (p.gold) ++live;
        if (live >= MAX_GOLD_POPS) return false;
    }
    for (int k = 0; k <= SAMPLES; ++k) {
        engine::Rect w = worldRect({centre.x, centre.y + riseAt(LIFE * k / SAMPLES)}, size);
        for (const engine::Rect& f : faces_)
            if (engine::Rect::intersect(w, f).w > 0) return false;
    }
    for (const Pop& p : pops_) {
        float shared = LIFE - p.age;
        for (int k = 0; k <= SAMPLES; ++k) {
            float dt = shared * k / SAMPLES;
            engine::Rect a = worldRect({p.start.x, p.start.y + riseAt(p.age + dt)}, p.size);
            engine::Rect b = worldRect({centre.x, centre.y + riseAt(dt)}, size);
            if (engine::Rect::intersect(a, b).w > 0) return false;
        }
    }
    const engine::Camera* camera = engine::Camera::main();
    if (camera) {
        // Never off the side of the screen, where half a number would show.
        engine::Vec3 left = camera->viewportToWorldPoint({0, 0, 0});
        engine::Vec3 right = camera->viewportToWorldPoint({1, 0, 0});
        if (centre.x - size.x * 0.5f < std::min(left.x, right.x) ||
            centre.x + size.x * 0.5f > std::max(left.x, right.x))
            return false;
    }
    std::vector<engine::Rect> hud = keepClearRects();
    if (!camera || hud.empty()) return true;
    for (int k = 0; k <= SAMPLES; ++k) {
        engine::Rect w = worldRect({centre.x, centre.y + riseAt(LIFE * k / SAMPLES)}, size);
        engine::Vec3 lo = camera->worldToScreenPoint({w.x, w.y, 0});
        engine::Vec3 hi = camera->worldToScreenPoint({w.xMax(), w.yMax(), 0});
        engine::Rect s{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                       std::abs(hi.y - lo.y)};
        for (const engine::Rect& r : hud)
            if (engine::Rect::intersect(s, r).w > 0) return false;
    }
    return true;
}

void EffectManager::launch(engine::SceneNode* canvas, engine::Vec2 centre, engine::Vec2 size, bool gold) {
    canvas->setPosition({centre.x, centre.y, 0});
    canvas->localScale = {CANVAS_SCALE, CANVAS_SCALE, 1};
    if (canvas->rect) canvas->rect->sizeDelta = size / CANVAS_SCALE;
    pops_.push_back({engine::Ref<engine::SceneNode>(canvas), centre, size, 0, gold});
}

// Hides a popup, returns its canvas to the pool and drops its entry. Later entries move down by
// one, so a loop calling this must look at the same index again, and references into pops_ are no
// longer valid. A canvas destroyed meanwhile only loses its entry.
void EffectManager::retire(size_t index) {
    if (engine::SceneNode* canvas = pops_[index].canvas.get()) {
        if (engine::SceneNode* icon = canvas->child(0)) setAlpha(icon->getComponent<engine::Image>(), 0);
        if (engine::SceneNode* label = canvas->child(1)) setAlpha(label->getComponent<engine::Text>(), 0);
        canvas->setActive(false);
        goldPooler.add(canvas);
    }
    pops_.erase(pops_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<engine::Rect> EffectManager::faceRect(const engine::SceneNode& animal) {
    const engine::SceneNode* picture = animal.find("RENDER");
    const auto* sprite = picture ? picture->getComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite || sprite->sprite.empty() || !picture->activeInHierarchy()) return std::nullopt;
    engine::Vec3 scale = picture->lossyScale();
    engine::Vec2 size = sprite->drawSize();
    float w = std::abs(size.x * scale.x), h = std::abs(size.y * scale.y);
    engine::Vec3 c = picture->position();
    return engine::Rect{c.x - w * 0.5f, c.y + h * 0.5f - h * FACE_SHARE, w, h * FACE_SHARE};
}

void EffectManager::collectFaces() const {
    faces_.clear();
    MapManager* map = MapManager::i();
    if (!map) return;
    for (const auto& ref : map->getBoxItemList()) {
        engine::SceneNode* n = ref.get();
        if (!n || n->isDestroyed() || !n->activeInHierarchy() || !n->getComponent<Animal>()) continue;
        if (auto f = faceRect(*n))
            faces_.push_back({f->x - FACE_PAD_X, f->y - FACE_PAD_BOTTOM, f->w + 2 * FACE_PAD_X,
                              f->h + FACE_PAD_TOP + FACE_PAD_BOTTOM});
    }
}

// A popup canvas laid out around its text: the coin (when shown) on the left, the label after it.
// It goes to the first of a few places near its owner where it rises clear of every head, popup
// and HUD control: above the owner's head, on the tile a merge just freed, where the owner stood
// (once it has gone), or half a
// tile to either side (a wide one further).
engine::SceneNode* EffectManager::floatLabel(const Waiting& wait) {
    float tw = textWidth(wait.text, wait.fontSize);
    float w = (wait.coin ? COIN + GAP : 0) + tw + 8;
    float h = std::max(POP_HEIGHT, wait.fontSize * 1.3f);
    engine::Vec2 size{w * CANVAS_SCALE, h * CANVAS_SCALE};
    engine::Vec2 at = wait.at;
    float headTop = wait.headTop;
    if (engine::SceneNode* owner = wait.owner.get(); owner && !owner->isDestroyed()) {
        engine::Vec3 p = owner->position();
        at = {p.x, p.y};
        if (auto f = faceRect(*owner)) headTop = f->yMax();
    }
    float above = headTop + FACE_PAD_TOP + size.y * 0.5f + 2 * MARGIN;
    // A wide line (a combo) also tries standing off to one side by half its width.
    float aside = std::max(BESIDE, size.x * 0.5f);
    engine::Vec2 onFreed =
        wait.freed ? engine::Vec2{wait.freed->x, wait.freed->y + FREED_LIFT} : engine::Vec2{at.x, above};
    const engine::Vec2 places[] = {{at.x, above},
                                   onFreed,
                                   {at.x, headTop - size.y * 0.5f},
                                   {at.x - BESIDE, above},
                                   {at.x + BESIDE, above},
                                   {at.x - aside, above},
                                   {at.x + aside, above}};
    collectFaces();
    std::optional<engine::Vec2> place;
    for (int level = 0; level < STACK && !place; ++level)
        for (engine::Vec2 c : places) {
            c.y += static_cast<float>(level) * (size.y + 2 * MARGIN);
            if (fits(c, size, wait.coin)) {
                place = c;
                break;
            }
        }
    if (!place) return nullptr;

    engine::SceneNode* canvas = takeCanvas(goldPooler, GOLD_TEMPLATE);
    if (!canvas) return nullptr;
    if (engine::SceneNode* icon = canvas->child(0)) {
        icon->setActive(wait.coin);
        setRect(icon, {-w * 0.5f + COIN * 0.5f, 0}, {COIN, COIN});
        if (auto* image = icon->getComponent<engine::Image>()) image->color = engine::Color::white();
    }
    if (engine::SceneNode* label = canvas->child(1)) {
        setRect(label, {w * 0.5f - (tw + 8) * 0.5f, 0}, {tw + 8, h});
        if (auto* t = label->getComponent<engine::Text>()) {
            t->text = wait.text;
            t->fontSize = wait.fontSize;
            t->color = wait.fill;
            t->outline = true;
            t->outlineColor = BROWN;
            t->outlineWidth = 4;
            t->wrap = false;
            t->alignment = engine::TextAnchor::MiddleCenter;
        }
    }
    launch(canvas, *place, size, wait.coin);
    return canvas;
}

// Amounts below 1 are left unrounded, as 0.4 would otherwise turn into 0.
std::string EffectManager::popText(double gold) {
    if (gold >= 1 && gold < 1000) return GoldLogic::getGoldStr(std::round(gold));
    return GoldLogic::getGoldStr(gold);
}

bool EffectManager::tryPlace(const Waiting& w) {
    return floatLabel(w) != nullptr;
}

void EffectManager::enqueue(engine::SceneNode* owner, std::string text, engine::Color fill, int fontSize,
                            bool coin) {
    engine::Vec3 p = owner->position();
    float headTop = p.y + HEAD_ABOVE_FEET;
    if (auto f = faceRect(*owner)) headTop = f->yMax();
    // Placed from the next update on, when a dog that is leaving the board has gone.
    waiting_.push_back({engine::Ref<engine::SceneNode>(owner),
                        {p.x, p.y},
                        headTop,
                        std::move(text),
                        fill,
                        fontSize,
                        coin,
                        0,
                        std::nullopt});
}

void EffectManager::showGold(engine::SceneNode* o, double gold) {
    if (!o) return;
    // One number per animal: a newer amount replaces one still waiting.
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
        if (it->coin && it->owner.get() == o) {
            waiting_.erase(it);
            break;
        }
    enqueue(o, popText(gold), engine::Color::white(), GOLD_FONT, true);
}

void EffectManager::update() {
    if (pops_.empty() && waiting_.empty()) return;  // nothing rising: no HUD rects to look up
    float dt = engine::Time::deltaTime();
    std::vector<engine::Rect> hud;
    const engine::Camera* camera = engine::Camera::main();
    if (camera) hud = keepClearRects();
    for (size_t i = 0; i < pops_.size();) {
        // This reference ends with retire, which is why each retire below is followed at once by
        // continue, without advancing i.
        Pop& p = pops_[i];
        p.age += dt;
        engine::SceneNode* canvas = p.canvas.get();
        if (!canvas || !canvas->activeSelf() || p.age >= LIFE) {
            retire(i);
            continue;
        }
        canvas->setPosition({p.start.x, p.start.y + riseAt(p.age), 0});
        // The scale starts at 0.6 of full size, overshoots slightly and reaches full size at 0.15
        // seconds.
        float grow = engine::easeValue(engine::Ease::OutBack, p.age / APPEAR);
        float s = CANVAS_SCALE * (0.6f + 0.4f * grow);
        canvas->localScale = {s, s, 1};
        // Opaque up to 0.6 seconds, then a straight fade: at 0.8 seconds the alpha is 1 - 0.2 /
        // 0.4 = 0.5.
        float a = p.age < FADE_FROM * LIFE ? 1 : 1 - (p.age - FADE_FROM * LIFE) / ((1 - FADE_FROM) * LIFE);
        if (engine::SceneNode* icon = canvas->child(0)) setAlpha(icon->getComponent<engine::Image>(), a);
        if (engine::SceneNode* label = canvas->child(1)) setAlpha(label->getComponent<engine::Text>(), a);
        // The camera moved a popup under the HUD: it goes rather than cover a number there.
        bool covers = false;
        if (auto r = camera ? engine::UiLayout::screenRect(*canvas) : std::nullopt)
            for (const engine::Rect& h : hud)
                if (engine::Rect::intersect(*r, h).w > 0) covers = true;
        if (covers) {
            retire(i);
            continue;
        }
        ++i;
    }
    // Runs after the popups have been moved and retired, so room freed in this frame can be used
    // at once. tryPlace adds to pops_ and never to waiting_, which keeps this loop's reference and
    // index valid.
    for (size_t i = 0; i < waiting_.size();) {
        Waiting& w = waiting_[i];
        w.waited += dt;
        if (w.waited > MAX_WAIT || tryPlace(w)) {
            waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void EffectManager::showMerge(engine::SceneNode* o, double incomeGain, int combo, double comboBonus,
                              std::optional<engine::Vec2> freed) {
    if (!o) return;
    engine::Vec3 p = o->position();

    // The merged animal pops: its picture grows past its size and settles back.
    if (engine::SceneNode* picture = o->find("RENDER")) {
        engine::Vec3 rest = picture->localScale;
        engine::Tween::sequence(picture)
            .append(engine::Tween::scaleTo(picture, rest * 1.3f, 0.12f).ease(engine::Ease::OutQuad))
            .append(engine::Tween::scaleTo(picture, rest, 0.18f).ease(engine::Ease::OutBack));
    }

    // A few sparks in the palette fly out from the animal and fade.
    if (engine::SceneNode* burst = takeCanvas(mergePooler, MERGE_TEMPLATE)) {
        burst->setPosition({p.x, p.y + 0.35f, 0});
        const size_t n = burst->children().size();
        for (size_t k = 0; k < n; ++k) {
            engine::SceneNode* spark = burst->child(static_cast<int>(k));
            float angle =
                6.2831853f * (static_cast<float>(k) + 0.5f * engine::Random::value()) / static_cast<float>(n);
            float reach = 70 + 30 * engine::Random::value();
            setRect(spark, {0, 0}, {26, 26});
            spark->localScale = engine::Vec3::one();
            if (auto* image = spark->getComponent<engine::Image>()) {
                image->color = engine::Color::fromHex(SPARK_COLOURS[k % std::size(SPARK_COLOURS)]);
                engine::Tween::fadeTo(*image, spark, 0, 0.35f).delay(0.1f);
            }
            engine::Tween::localMoveTo(spark, {std::cos(angle) * reach, std::sin(angle) * reach, 0}, 0.35f)
                .ease(engine::Ease::OutCubic);
            engine::Tween::scaleTo(spark, 0.4f, 0.35f).ease(engine::Ease::InQuad);
        }
        engine::Ref<engine::SceneNode> ref(burst);
        engine::Tween::sequence(burst).appendInterval(0.45f).appendCallback([this, ref] {
            if (!ref) return;
            ref->setActive(false);
            mergePooler.add(ref.get());
        });
    }

    // The reward in words: the new income, then the combo and its gold, each where it keeps
    // clear of the heads around.
    std::vector<std::pair<std::string, engine::Color>> lines;
    if (incomeGain > 0)
        lines.emplace_back(StringMasterManager::get("HUD_EARN_PER_SEC", {GoldLogic::getGoldStr(incomeGain)}),
                           engine::Color::white());
    if (combo > 1)
        lines.emplace_back(StringMasterManager::get(
                               "EFFECT_COMBO", {std::to_string(combo), GoldLogic::getGoldStr(comboBonus)}),
                           GOLD);
    for (auto& [text, colour] : lines) {
        enqueue(o, std::move(text), colour, LINE_FONT, false);
        waiting_.back().freed = freed;
    }
}

// Uses the label under the object as a model for position and look. The copy grows in, starts
// fading after 0.6 seconds and is gone at 1 second, just as its rise ends and it goes back to the
// pool.
void EffectManager::showBaketsu(engine::SceneNode* o) {
    engine::SceneNode* templ = o ? o->find(LABEL_NAME) : nullptr;
    if (!templ) {
        engine::log::warning("showBaketsu: no {} under {}", LABEL_NAME, o ? o->name : "null");
        return;
    }
    // Quick taps would stack their labels into a smear: a new one sends the rising ones home.
    for (const auto& child : o->children())
        if (child.get() != templ && child->name == templ->name && child->activeSelf()) {
            engine::Tween::kill(child.get());
            child->setActive(false);
            baketsuPooler.add(child.get());
        }
    engine::SceneNode* label = baketsuPooler.get();
    if (!label) {
        label = engine::cloneNode(*templ, o);
        if (!label) return;
        templ->setActive(false);
    }
    label->setActive(true);
    engine::Tween::kill(label);
    // The pool serves every button, so a reused label may still hang under another one.
    label->setParent(o, false);
    label->localPosition = templ->localPosition;
    if (templ->rect && label->rect) label->rect->anchoredPosition = templ->rect->anchoredPosition;
    label->localScale = {0.6f, 0.6f, 1};
    engine::Tween::scaleTo(label, 1.0f, 0.2f).ease(engine::Ease::OutBack);

    auto* text = label->getComponent<engine::Text>();
    if (text) {
        // A reused label was faded out by its last flight and has to be made opaque before the new
        // fade starts.
        engine::Color c = text->color;
        c.a = 1;
        text->color = c;
        engine::Tween::fadeTo(*text, label, 0, 0.4f).delay(0.6f);
    }
    engine::Ref<engine::SceneNode> ref(label);
    engine::Tween::localMoveY(label, label->localPosition.y + 100, 1.0f).onComplete([this, ref] {
        if (!ref) return;
        ref->setActive(false);
        baketsuPooler.add(ref.get());
    });
}

void EffectManager::playOneOf(const char* a, const char* b) {
    AudioService* audio = AudioService::Instance();
    if (!audio) return;
    audio->PlaySe(engine::Random::value() < 0.5f ? a : b, 1.0f, 1.0f);
}

void EffectManager::seTouch() {
    playOneOf("Toy01", "Toy04");
}

void EffectManager::seMerge() {
    playOneOf("Toy02", "Toy03");
}

}  // namespace Tumblepaw::BoxItemModule
