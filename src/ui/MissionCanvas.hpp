#pragma once
#include <array>
#include <vector>

#include "core/MissionCategory.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw {

// The mission screen. Shows and hides its first child; the rows are built on the first open.
// It also keeps the missions' counts, hidden or not: taps on dogs, merges, purchases, and once a
// second the level and the days played.
class MissionCanvas : public engine::Component {
public:
    // One row per category, each once.
    static constexpr std::array<MissionCategory, 5> CATEGORIES{MissionCategory::TAP, MissionCategory::LV,
                                                               MissionCategory::SHOP, MissionCategory::MERGE,
                                                               MissionCategory::RETENSION};

    engine::Ref<engine::SceneNode> wrapper;
    engine::Ref<engine::SceneNode> scrollContent;
    std::vector<engine::Ref<engine::SceneNode>> nodeList;

    float _time = 0;

    void awake() override;
    void update() override;

    void show();
    void hide();
    void render();
    bool isShowing() const;
    bool isBuilt() const { return built_; }

private:
    void buildList();
    bool built_ = false;
};

}  // namespace Tumblepaw
