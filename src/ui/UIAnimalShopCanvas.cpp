/*
 * Lists animals for sale and carries out the purchase. start() builds one row for each master with
 * a positive level, and renderList() then only switches rows on or off by the player's level, with
 * a separate preview row standing for the next one. That pass runs after building, on opening and
 * about once a second. show() and hide() also tell TimerManager to stop and to go on, so each
 * opening needs its closing. buy() works on the board and the player's data alone and does not
 * depend on the shop being open.
 */
#include "ui/UIAnimalShopCanvas.hpp"

#include <string>

#include "board/Box.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "game/TimerManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Tween.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/ComfortLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "services/ADService.hpp"
#include "services/AnalyticsWrapper.hpp"
#include "ui/ScreenFade.hpp"
#include "ui/UIAnimalShopNode.hpp"

namespace Tumblepaw::UIModule {

namespace {

int playerLevel() {
    auto* db = DatabaseManager::i();
    return db && db->playerData ? db->playerData->level : 0;
}

UIAnimalShopNode* rowOf(engine::SceneNode* n) {
    return n ? n->getComponent<UIAnimalShopNode>() : nullptr;
}

}  // namespace

UIAnimalShopCanvas* UIAnimalShopCanvas::find() {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return nullptr;
    auto all = scene->findObjectsOfType<UIAnimalShopCanvas>(true);
    return all.empty() ? nullptr : all.front();
}

void UIAnimalShopCanvas::awake() {
    wrapper = node()->child(0);
}

void UIAnimalShopCanvas::start() {
    // A second run would copy the whole set of rows again.
    if (built_) return;
    built_ = true;
    if (auto* w = wrapper.get()) w->setActive(false);
    engine::SceneNode* content = scrollContent.get();
    // Child 0 is the pattern the rows are copied from and child 1 is the preview row, so both must
    // be there, in that order.
    if (!content || content->childCount() < 2) {
        engine::log::error("shop list needs a row template and a preview row");
        return;
    }
    engine::SceneNode* templ = content->child(0);
    templ->setActive(false);
    content->child(1)->setActive(false);
    nextNode = content->child(1);
    const int level = playerLevel();
    for (const auto& master : MasterManager::animalMasterList) {
        // Masters at level 0 or below get no row.
        if (master->level <= 0) continue;
        std::string err;
        engine::SceneNode* row = engine::cloneNode(*templ, content, &err);
        if (!row) {
            engine::log::error("shop row copy failed: {}", err);
            return;
        }
        row->name = "Node" + std::to_string(master->level);
        row->setActive(true);
        if (auto* r = rowOf(row)) {
            r->init(master);
            r->initRender();
            r->render();
            r->buttonRender();
        }
        nodeList.emplace_back(row);
        // The row is active while it is set up and drawn, then hidden if its level is not reached
        // yet; renderList() shows it later.
        if (master->level > level) row->setActive(false);
    }
    // Keeps the preview below the rows just copied.
    nextNode->setAsLastSibling();
    renderList();
}

void UIAnimalShopCanvas::update() {
    _time += engine::Time::deltaTime();
    // The refresh does not look at whether the shop is open, so rows follow a change of level
    // without being told of it.
    if (_time > 1) {
        _time = 0;
        renderList();
    }
}

// At player level 5, rows 1 to 5 are shown and redrawn, row 6 is hidden while its master fills the
// preview, and rows from 7 up are just hidden. If no master has level 6, the preview goes too.
void UIAnimalShopCanvas::renderList() {
    const int level = playerLevel();
    bool next = false;
    for (auto& ref : nodeList) {
        engine::SceneNode* row = ref.get();
        UIAnimalShopNode* r = rowOf(row);
        if (!r || !r->animalMaster) continue;
        const int l = r->animalMaster->level;
        if (l <= level) {
            row->setActive(true);
            r->render();
            r->buttonRender();
            continue;
        }
        row->setActive(false);
        if (l == level + 1) {
            next = true;
            if (engine::SceneNode* n = nextNode.get()) {
                n->setActive(true);
                if (auto* preview = rowOf(n)) preview->initForNext(r->animalMaster);
            }
        }
    }
    // At the top there is no next dog to promise.
    if (!next)
        if (engine::SceneNode* n = nextNode.get()) n->setActive(false);
}

bool UIAnimalShopCanvas::isShowing() const {
    const engine::SceneNode* w = wrapper.get();
    return w && w->activeSelf();
}

void UIAnimalShopCanvas::show() {
    engine::SceneNode* w = wrapper.get();
    if (!w) return;
    w->setActive(true);
    // Redrawn right away, since the timed refresh may be up to a second old.
    renderList();
    if (engine::SceneNode* panel = w->child(0)) {
        engine::Tween::kill(panel);
        // The scale tween runs on the panel and the fade on the wrapper, so both are stopped. A
        // closing one left running would switch the reopened shop off at its end.
        engine::Tween::kill(w);
        if (ComfortLogic::isReducedMotion()) {
            panel->localScale = {1, 1, 1};
            ScreenFade::fadeIn(w);
        } else {
            panel->localScale = {0, 0, 1};
            engine::Tween::scaleTo(panel, engine::Vec3{1, 1, 1}, TWEEN_TIME).ease(engine::Ease::OutBack);
        }
    }
    if (TimerManager* timer = TimerManager::i()) timer->stop(true);
}

void UIAnimalShopCanvas::hide() {
    engine::SceneNode* w = wrapper.get();
    if (w) {
        engine::Ref<engine::SceneNode> ref(w);
        // Holds the node by Ref, because it may be destroyed before the animation ends.
        auto close = [ref] {
            if (engine::SceneNode* n = ref.get()) n->setActive(false);
        };
        if (ComfortLogic::isReducedMotion() && w->child(0)) {
            engine::Tween::kill(w->child(0));
            engine::Tween::kill(w);
            w->child(0)->localScale = {1, 1, 1};
            ScreenFade::fadeOut(w, close);
        } else if (engine::SceneNode* panel = w->child(0)) {
            engine::Tween::kill(panel);
            // Shrinking starts from full size even if the opening tween was cut short.
            panel->localScale = {1, 1, 1};
            engine::Tween::scaleTo(panel, engine::Vec3{0, 0, 1}, TWEEN_TIME)
                .ease(engine::Ease::InBack)
                .onComplete(close);
        } else {
            w->setActive(false);
        }
    }
    // These calls don't wait for the closing animation, and they run even when there is no
    // wrapper.
    if (TimerManager* timer = TimerManager::i()) timer->stop(false);
    QuillonAD::ADService::Instance()->showInterstitialTimeUnlessNoAds();
}

// Places a basket for the given animal on a random blank tile and returns true only if it was
// placed. A free purchase skips both the gold check and the charge, and leaves shopCount, from
// which the price is worked out, as it was.
bool UIAnimalShopCanvas::buy(const std::shared_ptr<const AnimalMaster>& animalMaster, bool free) {
    MapManager* map = MapManager::i();
    auto* db = DatabaseManager::i();
    if (!animalMaster || !map || !db || !db->playerData) return false;
    if (map->isFull() || !AnimalLogic::canSetShop(animalMaster->level)) return false;
    const uint64_t frame = engine::Time::frameCount();
    // One purchase per frame at most. The frame is noted only after a success, so a refused
    // attempt does not block another in the same frame.
    if (frame == lastBuyFrame_) return false;

    int bought = 0;
    for (const auto& p : db->playerAnimalDataList)
        if (p) bought += p->shopCount;
    if (bought == 0) AnalyticsWrapper::sendEvent("FIRST_BUY", "PLAYER_LEVEL", int32_t(db->playerData->level));
    auto progress = AnimalLogic::getPlayerAnimalData(animalMaster->level);
    if (!progress) return false;
    // Worked out before shopCount goes up, and kept so that a refund returns exactly what was
    // taken.
    const double price = GoldLogic::makeShopGold(animalMaster->shop_gold, progress->shopCount);
    if (!free && db->playerData->gold < price) return false;

    auto blank = map->getBlankList();
    // With no blank tile this stays null, and the check below refuses before any gold is taken.
    engine::SceneNode* tile =
        blank.empty() ? nullptr : blank[engine::Random::range(0, int(blank.size()))].get();
    auto* box = tile ? tile->getComponent<BoxModule::Box>() : nullptr;
    if (!box || !box->boxData) return false;
    if (!free) db->playerData->gold -= price;
    if (!map->createBasketForShopBag(box->boxData, animalMaster)) {
        // Nothing was placed: give the gold back rather than charge for nothing.
        if (!free) db->playerData->gold += price;
        return false;
    }
    lastBuyFrame_ = frame;
    if (!free) {
        progress->shopCount += 1;
        AnalyticsWrapper::sendSelectContent("SHOP_BUY", std::to_string(animalMaster->level),
                                            progress->shopCount);
    }
    // Sent for free purchases too, and last, so that observers read the gold and the count as they
    // stand after the purchase.
    engine::NotificationCenter::instance().post(this, "onShopBuy");
    return true;
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<UIAnimalShopCanvas>("UIAnimalShopCanvas")
                            .field("scrollContent", &UIAnimalShopCanvas::scrollContent)
                            .op("show", &UIAnimalShopCanvas::show)
                            .op("hide", &UIAnimalShopCanvas::hide)
                            .done();
}

}  // namespace Tumblepaw::UIModule
