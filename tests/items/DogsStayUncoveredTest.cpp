#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/MapManager.hpp"
#include "core/BoxData.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "items/Animal.hpp"
#include "items/AnimalRenderer.hpp"
#include "master/MasterManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Rect.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/ComfortLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/UITutorialCanvas.hpp"

using namespace Tumblepaw;
using engine::Rect;

namespace {

// Where every dog picture has its head and its paws, in its 100 x 100 frame (y down, facing
// left), as the art generator draws them: the head's ellipse and the four legs.
constexpr Rect kHead{12, 22, 56, 48};
constexpr Rect kPaws{30, 76, 53, 16.5f};

// A part of a dog's picture on the screen, in pixels (origin bottom-left), mirrored with it.
Rect onScreen(const engine::SpriteRenderer& pic, const engine::Camera& cam, const Rect& part) {
    const engine::SceneNode* n = pic.node();
    const engine::Vec2 size = pic.drawSize();
    const engine::Vec3 scale = n->lossyScale();
    const engine::Vec3 c = n->position();
    auto world = [&](float fx, float fy) {
        float x = (fx / 100 - 0.5f) * size.x * scale.x * (pic.flipX ? -1 : 1);
        float y = (0.5f - fy / 100) * size.y * scale.y;
        return cam.worldToScreenPoint({c.x + x, c.y + y, 0});
    };
    engine::Vec3 a = world(part.x, part.y), b = world(part.xMax(), part.yMax());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && a.xMax() > b.x && a.y < b.yMax() && a.yMax() > b.y;
}

}  // namespace

// The level badges and the tools' time-left pills never lie on a dog's head or paws, its own or
// a neighbour's, on a full island of every size, for dogs that face either way.
TEST(DogsStayUncoveredTest, BadgesAndToolTimersLeaveEveryHeadAndPawClear) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{400, 1000}}) {
        GameHarness::Options o;
        o.width = w;
        o.height = h;
        GameHarness game(o);
        ASSERT_TRUE(game.start()) << game.error();
        game.step(2);
        if (auto* t = game.scene().findObjectOfType<UITutorialCanvas>(true)) t->skipCarousel();
        DatabaseManager* db = DatabaseManager::i();
        MapManager* map = MapManager::i();
        db->userConfigData->showLevels = true;
        ComfortLogic::apply();
        // Three tools running, so three pills show their time.
        const engine::DateTime now = Quillon::DateUtil::getNow();
        db->userOptionData->lastDoubleDate = now;
        db->userOptionData->spawnSpeedFreeDate = now;
        db->userOptionData->spawnSpeedFree = 1;
        db->userOptionData->giftRateFreeDate = now;
        db->userOptionData->giftRateFree = 1;
        for (int level : {1, 5, 9}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", map level " +
                         std::to_string(level));
            while (db->mapData->level < level ||
                   std::any_of(db->boxDataList.begin(), db->boxDataList.end(),
                               [](auto& b) { return b->boxType == BoxType::CLOSED; }))
                map->checkLevelup();
            for (const auto& b : std::vector(db->boxDataList))
                if (b->boxType == BoxType::BLANK) map->createAnimal(b, MasterManager::animalMasterList[0]);
            // The dogs beside the house play with it and turn to face it.
            for (auto& ref : map->boxItemList)
                if (auto* a = ref.get() ? ref->getComponent<BoxItemModule::Animal>() : nullptr)
                    for (const auto& b : db->boxDataList)
                        if (b->boxType == BoxType::BUILDING && a->setBuilding(b))
                            ref->getComponent<BoxItemModule::AnimalRenderer>()->render();
            game.advance(1.5);  // past a play's hop and a refresh of the tools
            if (const char* d = std::getenv("SNOUTVILLE_SCREEN_SHOTS"))
                game.engine().screenshot(std::string(d) + "/cover-" + std::to_string(w) + "-" +
                                         std::to_string(level) + ".png");
            const engine::Camera* cam = engine::Camera::main();
            ASSERT_NE(cam, nullptr);

            std::vector<Rect> parts;
            std::vector<std::pair<std::string, Rect>> covers;
            int mirrored = 0;
            for (auto& ref : map->boxItemList) {
                engine::SceneNode* item = ref.get();
                auto* r = item ? item->getComponent<BoxItemModule::AnimalRenderer>() : nullptr;
                if (!r || !r->renderer) continue;
                mirrored += r->renderer->flipX;
                parts.push_back(onScreen(*r->renderer, *cam, kHead));
                parts.push_back(onScreen(*r->renderer, *cam, kPaws));
                engine::SceneNode* badge = item->find("LEVEL_BADGE");
                ASSERT_TRUE(badge && badge->activeInHierarchy());
                covers.push_back({"a level badge", engine::UiLayout::frame(*badge)->screenBounds()});
            }
            int timers = 0;
            std::function<void(engine::SceneNode&)> walk = [&](engine::SceneNode& n) {
                if (!n.activeInHierarchy()) return;
                if (n.name == "RestBack") {
                    ++timers;
                    covers.push_back({"a tool's time", engine::UiLayout::frame(n)->screenBounds()});
                }
                for (auto& ch : n.children()) walk(*ch);
            };
            for (auto& root : game.scene().roots()) walk(*root);
            ASSERT_EQ(timers, 3);
            EXPECT_GT(mirrored, 0) << "a dog beside the house faces it";
            for (const auto& [what, cover] : covers)
                for (const Rect& part : parts)
                    EXPECT_FALSE(overlaps(cover, part)) << what << " lies on a dog";
        }
    }
}
