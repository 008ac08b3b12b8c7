#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "minigame/GoldRouletteManager.hpp"
#include "minigame/MiniGameManager.hpp"
#include "minigame/MiniGameMenuCanvas.hpp"
#include "minigame/RouletteManager.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/sdk/AdNetwork.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/KeyboardFocus.hpp"
#include "services/ADService.hpp"
#include "services/DummyAdCanvas.hpp"
#include "support/GameHarness.hpp"
#include "ui/BascketOpenCanvas.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/RestartOffer.hpp"
#include "ui/UIAnimalListCanvas.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIDoubleButton.hpp"
#include "ui/UIManager.hpp"
#include "ui/UISettingCanvas.hpp"
#include "ui/UITutorialCanvas.hpp"
#include "ui/UpgradeCanvas.hpp"

using namespace Tumblepaw;

namespace {

struct Config {
    std::string language;
    int width;
    int height;
};

std::string nameOf(const Config& c) {
    std::string n = c.language + "_" + std::to_string(c.width) + "x" + std::to_string(c.height);
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
}
void PrintTo(const Config& c, std::ostream* os) {
    *os << nameOf(c);
}
std::string testName(const testing::TestParamInfo<Config>& info) {
    return nameOf(info.param);
}

bool landscape(const Config& c) {
    return c.width > 1.4f * c.height;
}

// The play column: the middle strip of the layout's 640:1136 shape, the whole window when that is
// narrower. Every control a player can reach must lie in it in portrait; in landscape, where the
// HUD moves to the window's sides, in the window.
engine::Rect playColumn(const Config& c) {
    float w = landscape(c) ? float(c.width) : std::min(float(c.width), float(c.height) * 640.0f / 1136.0f);
    return {(float(c.width) - w) / 2, 0, w, float(c.height)};
}

// Where a screen control reaches out of the column (what a scroll view clips away cannot be
// reached, so it does not count); none when it keeps inside, to a pixel.
std::optional<std::string> outsideColumn(const engine::SceneNode& n, const engine::Rect& col) {
    const engine::Canvas* canvas = engine::UiLayout::canvasOf(n);
    auto f = engine::UiLayout::frame(n);
    // Nodes without a frame or on a canvas that is not drawn in screen mode have no place in the
    // window to judge, so they pass.
    if (!canvas || canvas->renderMode != engine::CanvasRenderMode::Screen || !f) return std::nullopt;
    engine::Rect r = f->screenBounds();
    if (f->clip) r = engine::Rect::intersect(r, *f->clip);
    // Nothing is left after clipping, so the control is scrolled out of view or has no area, and a
    // player cannot touch it.
    if (r.w <= 0 || r.h <= 0) return std::nullopt;
    // All four sides are tested, each with one pixel of slack for rounding.
    if (r.x >= col.x - 1 && r.xMax() <= col.xMax() + 1 && r.y >= col.y - 1 && r.yMax() <= col.yMax() + 1)
        return std::nullopt;
    auto px = [](float v) { return std::to_string(int(v)); };
    return " spans x " + px(r.x) + " to " + px(r.xMax()) + ", y " + px(r.y) + " to " + px(r.yMax()) +
           "; the column is x " + px(col.x) + " to " + px(col.xMax());
}

// A control inside another that the ring reaches (a row's button inside its row) is pressed
// through it; the reachable ancestors of `n`.
std::string coveredBy(const engine::SceneNode& n, const std::vector<engine::SceneNode*>& reachable) {
    for (const engine::SceneNode* a = n.parent(); a; a = a->parent())
        if (std::find(reachable.begin(), reachable.end(), a) != reachable.end()) return a->name;
    return {};
}

// Whether a click at the control's centre lands on it (or on what it holds): what the mouse can
// press, keys and a pad must reach too.
bool pointerPresses(const engine::SceneNode& n) {
    auto r = engine::UiLayout::screenRect(n);
    if (!r || r->w <= 0 || r->h <= 0) return false;
    std::vector<engine::UiHit> hits = engine::UiLayout::raycastAll(r->center());
    if (hits.empty()) return false;
    for (const engine::SceneNode* a = hits.front().node; a; a = a->parent())
        if (a == &n) return true;
    return false;
}

// Opens every screen of a level-10 game, one group of screens per fresh game, and looks at every
// text a player can see: laid out from its glyphs, each must fit its rect without being cut. Every
// control a player can reach must lie in the play column, and at 540 x 960 be big enough to hit.
class EveryScreenFitsTest : public testing::TestWithParam<Config> {
protected:
    std::unique_ptr<GameHarness> h;
    std::vector<std::string> overflows;
    std::vector<std::string> small;        // controls under 44 px a side at 540 x 960
    std::vector<std::string> outside;      // controls reaching out of the play column
    std::vector<std::string> tiny;         // texts drawn under 12 px in a landscape window
    std::vector<std::string> unreachable;  // controls the focus ring (keys, a pad) can't reach
    bool targetsChecked() const { return GetParam().width == 540 && GetParam().height == 960; }
    int texts = 0;

    void startGame(bool skipCarousel = true) {
        GameHarness::Options o;
        o.language = GetParam().language;
        o.width = GetParam().width;
        o.height = GetParam().height;
        h = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(h->start()) << h->error();
        h->step();
        DatabaseManager* db = DatabaseManager::i();
        db->playerData->level = 10;
        db->playerData->gold = 123456789.0;
        if (skipCarousel)
            if (auto* t = h->scene().findObjectOfType<UITutorialCanvas>(true)) t->skipCarousel();
        h->advance(0.5);
    }
    // With SNOUTVILLE_SCREEN_SHOTS=DIR every screen is also written there as a PNG, to look at.
    void check(const std::string& screen) {
        if (const char* dir = std::getenv("SNOUTVILLE_SCREEN_SHOTS")) {
            std::string file = screen;
            for (char& c : file)
                if (c == ' ') c = '-';
            h->step();
            h->engine().screenshot(std::string(dir) + "/" + nameOf(GetParam()) + "-" + file + ".png");
        }
        const std::vector<engine::SceneNode*> reachable = Tumblepaw::KeyboardFocus::controls();
        std::function<void(engine::SceneNode&, const std::string&)> walk = [&](engine::SceneNode& n,
                                                                               const std::string& path) {
            if (!n.activeInHierarchy()) return;
            const std::string here = path + "/" + n.name;
            if (auto* sel = n.getComponent<engine::Selectable>();
                sel && sel->isInteractable() && targetsChecked())
                if (auto r = engine::UiLayout::screenRect(n); r && r->w > 0 && (r->w < 44 || r->h < 44))
                    small.push_back(screen + ": " + here + " is " + std::to_string(int(r->w)) + " x " +
                                    std::to_string(int(r->h)) + " px");
            if (auto* sel = n.getComponent<engine::Selectable>(); sel && sel->isInteractable()) {
                if (auto o = outsideColumn(n, playColumn(GetParam())))
                    outside.push_back(screen + ": " + here + *o);
                if (landscape(GetParam()) && pointerPresses(n) &&
                    std::find(reachable.begin(), reachable.end(), &n) == reachable.end() &&
                    coveredBy(n, reachable).empty())
                    unreachable.push_back(screen + ": " + here);
            }
            if (auto* t = n.getComponent<engine::Text>(); t && t->enabled() && !t->text.empty()) {
                ++texts;
                std::optional<engine::Text::Fit> fit = t->fit();
                if (fit && fit->overflow)
                    overflows.push_back(screen + ": " + here + " \"" + t->text + "\" shows \"" + fit->shown +
                                        "\"");
                if (fit && landscape(GetParam()) && fit->pixelSize < 12)
                    tiny.push_back(screen + ": " + here + " \"" + t->text + "\" is drawn at " +
                                   std::to_string(fit->pixelSize) + " px");
            }
            for (auto& c : n.children())
                if (!c->isDestroyed()) walk(*c, here);
        };
        for (auto& r : h->scene().roots())
            if (!r->isDestroyed()) walk(*r, "");
    }
    template <class T>
    T* find() {
        return h->scene().findObjectOfType<T>(true);
    }
    std::shared_ptr<const AnimalMaster> dog(int level) {
        for (auto& m : MasterManager::animalMasterList)
            if (m && m->level == level) return m;
        return MasterManager::animalMasterList.front();
    }
    void click(engine::Component* screen, const char* button) {
        engine::SceneNode b(button);
        if (auto* s = dynamic_cast<UISettingCanvas*>(screen)) s->onClickButton(&b);
        if (auto* s = dynamic_cast<MiniGame::RouletteManager*>(screen)) s->onClickButton(&b);
        if (auto* s = dynamic_cast<MiniGame::GoldRouletteManager*>(screen)) s->onClickButton(&b);
    }
};

TEST_P(EveryScreenFitsTest, NoTextOverflowsItsRect) {
    // The tutorial carousel, page by page, and its three hints.
    startGame(false);
    auto* tutorial = find<UITutorialCanvas>();
    ASSERT_NE(tutorial, nullptr);
    for (int page = 0; page < 3; ++page) {
        check("tutorial page " + std::to_string(page + 1));
        tutorial->actionCarousel();
        h->step();
    }
    tutorial->showTutorial01();
    h->advance(0.3);
    check("tutorial hint 1");
    tutorial->hideTutorial1();
    tutorial->showTutorial02();
    h->advance(0.3);
    check("tutorial hint 2");
    tutorial->hideTutorial2();
    tutorial->showTutorial03();
    h->advance(0.3);
    check("tutorial hint 3");

    // The HUD and the screens it opens.
    startGame();
    check("HUD");
    auto* ui = UIModule::UIManager::i();
    ui->showTools();
    h->advance(0.5);
    check("tools panel");
    ui->hideTools();
    auto* shop = UIModule::UIAnimalShopCanvas::find();
    shop->show();
    h->advance(0.5);
    check("shop");
    shop->hide();
    auto* list = find<UIModule::UIAnimalListCanvas>();
    list->show();
    h->advance(0.5);
    check("dog list");
    list->hide();
    auto* dex = DexCanvas::find();
    dex->show(dog(10));
    h->advance(0.5);
    check("dex");
    dex->hide();
    auto* missions = find<MissionCanvas>();
    missions->show();
    h->advance(0.5);
    check("missions");
    missions->hide();
    auto* upgrades = find<UIModule::UpgradeCanvas>();
    upgrades->show();
    h->advance(0.5);
    check("upgrades");
    upgrades->hide();
    auto* settings = find<UISettingCanvas>();
    settings->show();
    h->advance(0.3);
    check("settings");
    click(settings, "LanguageButton");
    h->step();
    check("settings language list");
    click(settings, "LanguageCloseButton");
    click(settings, "RestoreButton");
    h->advance(0.5);
    check("restart question");
    UIModule::RestartOffer::ask(true);
    h->advance(0.5);
    check("top of the island");

    // Dialogs and bonuses.
    startGame();
    auto* dialogs = UIModule::DialogManager::i();
    dialogs->showAnimalLevelup(dog(10));
    h->advance(1.0);
    check("level-up");
    startGame();
    UIModule::DialogManager::i()->showResumeBonus(4.5e7, 29520);
    h->advance(1.0);
    check("resume bonus");
    startGame();
    UIModule::DialogManager::i()->showTreasureBonus(9.9e12);
    h->advance(1.0);
    check("treasure bonus");
    startGame();
    UIModule::DialogManager::showDialogRewardError();
    h->advance(0.5);
    check("reward error");
    startGame();
    find<UIDoubleButton>()->onClick();
    h->advance(0.5);
    check("double mode");
    startGame();
    UIModule::BascketOpenCanvas::find()->show([](std::shared_ptr<const AnimalMaster>) {});
    h->advance(4.0);
    check("basket open");

    // Mini-games and their results.
    startGame();
    auto* menu = find<UIModule::MiniGameMenuCanvas>();
    menu->show();
    h->advance(0.3);
    check("mini-games menu");
    menu->showResult(StringMasterManager::get("GAME_DARTS"), StringMasterManager::get("DARTS_SCORE", "120"),
                     4.5e6);
    h->step();
    check("darts result");
    menu->closeResult();
    menu->showResult(StringMasterManager::get("GAME_BALLOON"), StringMasterManager::get("BALLOON_POPPED"), 0);
    h->step();
    check("balloon result");
    startGame();
    MiniGameManager::i()->showRoulette([](auto&&...) {});
    h->advance(2.0);
    check("roulette");
    click(find<MiniGame::RouletteManager>(), "StopButton");
    h->advance(8.0);
    check("roulette result");
    startGame();
    MiniGame::GoldRouletteManager::i()->showGame([](auto&&...) {});
    h->advance(1.0);
    check("gold roulette");
    click(MiniGame::GoldRouletteManager::i(), "StopButton");
    h->advance(8.0);
    check("gold roulette result");
    startGame();
    MiniGameManager::i()->showDartsGame([](float) {});
    h->advance(1.0);
    check("darts");
    startGame();
    MiniGameManager::i()->showBalloonGame([](float) {});
    h->advance(1.0);
    check("balloon");

    // The ad screens, with a video ready at once.
    engine::AdNetwork::forceLoadSeconds(0);
    startGame();
    h->advance(1.0);
    QuillonAD::ADService::Instance()->showReward([](QuillonAD::ADService::RewardRes) {});
    h->advance(0.5);
    check("reward video");
    auto* ad = find<QuillonAD::DummyAdCanvas>();
    ASSERT_NE(ad, nullptr);
    ad->hide();
    ad->showInterstitial();
    h->advance(0.5);
    check("interstitial");
    engine::AdNetwork::reset();

    EXPECT_GT(texts, 150);
    for (const std::string& o : overflows) ADD_FAILURE() << o;
    for (const std::string& o : small) ADD_FAILURE() << o;
    for (const std::string& o : outside) ADD_FAILURE() << o;
    for (const std::string& o : tiny) ADD_FAILURE() << o;
    for (const std::string& o : unreachable) ADD_FAILURE() << o << " can't be reached by the focus ring";
}

std::vector<Config> configs() {
    std::vector<Config> out;
    for (const auto& l : StringMasterManager::languages()) {
        // Device codes, the way --lang gives them.
        std::string code = l.code;
        if (code == "korean") code = "ko";
        if (code == "taiwan") code = "zh-hans";
        if (code == "china") code = "zh-hant";
        out.push_back({code, 540, 960});
        out.push_back({code, 400, 1000});
        // A laptop or handheld, and a full-HD monitor: the landscape layout.
        out.push_back({code, 1280, 800});
        out.push_back({code, 1920, 1080});
    }
    // Desktop windows, wider than the layout: the controls stay in the column.
    out.push_back({"en", 1200, 800});
    out.push_back({"en", 960, 540});
    out.push_back({"ja", 1200, 800});
    return out;
}

// Each configuration becomes a test of its own, with a name ending such as ko_540x960, so a single
// language can be run by filter. The names must differ, so do not list the same language and size
// twice.
INSTANTIATE_TEST_SUITE_P(Languages, EveryScreenFitsTest, testing::ValuesIn(configs()), testName);

}  // namespace
