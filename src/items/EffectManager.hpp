#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/ManagerBase.hpp"
#include "items/Pooler.hpp"
#include "platform/math/Vec.hpp"
#include "platform/render/Rect.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw::BoxItemModule {

// The board's floating effects and its touch and merge sounds. Popups are reused through
// first-in first-out pools, so a busy board does not keep creating objects. Every moving
// effect of the board lives here, so one switch can quiet them all.
class EffectManager : public ManagerBase<EffectManager> {
public:
    static constexpr const char* GOLD_TEMPLATE = "Templates/ForEffect/EffectGoldCanvas";
    static constexpr const char* MERGE_TEMPLATE = "Templates/ForEffect/EffectMergeCanvas";
    static constexpr const char* LABEL_NAME = "EffectLabel";
    // A popup rises RISE over LIFE seconds.
    static constexpr float RISE = 0.2f;
    static constexpr float LIFE = 1.0f;
    // A pop that finds no clear place waits this long at most, then is left out: the gold is
    // paid either way, and a busy board shows fewer numbers rather than a pile of them.
    static constexpr float MAX_WAIT = 0.75f;
    static constexpr int MAX_GOLD_POPS = 6;
    // A pop's number: whole from 1 on, so a glance reads "16" rather than "15.6"; amounts in
    // the thousands keep the gold format's unit ("1.65k"). The gold paid is never rounded.
    static std::string popText(double gold);

    Pooler goldPooler;
    Pooler baketsuPooler;
    Pooler mergePooler;

    void update() override;

    // A one-off gain (a sale) rising near a board object and fading out, as soon as it has
    // room. The dogs' steady earnings show no pop: they gather into the HUD's gold pill.
    void showGold(engine::SceneNode* o, double gold);
    // A copy of the button's "EffectLabel" rising from it; the label itself stays hidden.
    void showBaketsu(engine::SceneNode* o);
    // A merge's reward: sparks, a pop of the merged animal, its new income and the combo. The
    // words may rise from `freed`, the tile the dragged dog left (its feet there).
    void showMerge(engine::SceneNode* o, double incomeGain, int combo, double comboBonus,
                   std::optional<engine::Vec2> freed = std::nullopt);
    void seTouch();
    void seMerge();

    // Screen controls no popup may cover (the HUD registers its pills and buttons).
    void keepClearOf(engine::SceneNode* control);

    // The world rect of a dog's head, which no popup may cover: the top three quarters of its
    // picture (the paws and the level badge sit in the rest). Absent for a node with no picture.
    static std::optional<engine::Rect> faceRect(const engine::SceneNode& animal);

    // The popups on screen now, with their world rects (for the HUD and tests).
    struct Pop {
        engine::Ref<engine::SceneNode> canvas;
        engine::Vec2 start;  // centre at age 0
        engine::Vec2 size;   // world units
        float age = 0;
        bool gold = true;
    };
    const std::vector<Pop>& pops() const { return pops_; }
    size_t waitingPops() const { return waiting_.size(); }

private:
    // A popup waiting for room. It rises near its owner, or where the owner stood once it has
    // gone (a dog sold, or merged into another).
    struct Waiting {
        engine::Ref<engine::SceneNode> owner;
        engine::Vec2 at;    // the owner's feet when asked
        float headTop = 0;  // the top of the owner's head then
        std::string text;
        engine::Color fill;
        int fontSize = 0;
        bool coin = true;  // a gold amount (with its coin) rather than a merge's words
        float waited = 0;
        std::optional<engine::Vec2> freed;
    };
    void enqueue(engine::SceneNode* owner, std::string text, engine::Color fill, int fontSize, bool coin);

    engine::SceneNode* newCanvas(const char* templatePath);
    engine::SceneNode* takeCanvas(Pooler& pool, const char* templatePath);
    // Shows a waiting pop if it fits now; false leaves it waiting.
    bool tryPlace(const Waiting& w);
    bool fits(engine::Vec2 centre, engine::Vec2 size, bool gold) const;
    void launch(engine::SceneNode* canvas, engine::Vec2 centre, engine::Vec2 size, bool gold);
    void retire(size_t index);
    engine::SceneNode* floatLabel(const Waiting& w);
    std::vector<engine::Rect> keepClearRects() const;
    // The heads of the dogs on the board now (a dog sold or merged away this frame is gone).
    void collectFaces() const;
    static engine::Rect worldRect(engine::Vec2 centre, engine::Vec2 size);
    static float riseAt(float age);
    static void playOneOf(const char* a, const char* b);

    std::vector<Pop> pops_;
    std::vector<Waiting> waiting_;
    std::vector<engine::Ref<engine::SceneNode>> keepClear_;
    mutable std::vector<engine::Rect> faces_;
};

}  // namespace Tumblepaw::BoxItemModule
