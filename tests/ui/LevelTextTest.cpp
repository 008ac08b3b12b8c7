/*
 * Starts the game once per language and checks that four screens print the same dog's level as the
 * same string. Each pass builds its own GameHarness, opens the shop, dex card, dog list and
 * new-level dialog in turn, and compares each label with the one expected text of that language.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "platform/ui/Text.hpp"
#include "support/GameHarness.hpp"
#include "ui/AnimalLevelupCanvas.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/UIAnimalListCanvas.hpp"
#include "ui/UIAnimalListNode.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIAnimalShopNode.hpp"
#include "ui/UITutorialCanvas.hpp"

using namespace Tumblepaw;

namespace {

class LevelTextTest : public ::testing::Test {
protected:
    // The language outlives a harness; later tests expect the default back.
    void TearDown() override { StringMasterManager::language.reset(); }
};

// The shop, the dex card, the dog list and the new-level dialog write a dog's level the same way in the
// player's language.
TEST_F(LevelTextTest, EveryScreenWritesALevelOneWayPerLanguage) {
    struct Case {
        const char* language;
        const char* level3;
    };
    for (const Case& c : {Case{"en", "LEVEL 03"},
                          {"de", "LEVEL 03"},
                          {"fr", "NIVEAU 03"},
                          {"ja", "レベル 03"},
                          {"pt-BR", "NÍVEL 03"}}) {
        SCOPED_TRACE(c.language);
        // The harness takes its options in the constructor, so the language has to be set before
        // it is built.
        GameHarness::Options options;
        options.language = c.language;
        GameHarness h(options);
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        if (auto* t = h.scene().findObjectOfType<UITutorialCanvas>(true)) t->skipCarousel();
        // The player stands at level 5 and the dog at 3, so a label that printed the player's
        // level would fail.
        DatabaseManager::i()->playerData->level = 5;
        // Index 2 is used again on the shop's and the dog list's nodes below, so both screens must
        // keep the order of this table.
        const auto dog = MasterManager::animalMasterList.at(2);
        ASSERT_EQ(dog->level, 3);

        auto* shop = UIModule::UIAnimalShopCanvas::find();
        ASSERT_NE(shop, nullptr);
        shop->renderList();
        EXPECT_EQ(shop->nodeList.at(2)->getComponent<UIModule::UIAnimalShopNode>()->titleLabel->text,
                  c.level3)
            << "shop row";

        auto* dex = DexCanvas::find();
        ASSERT_NE(dex, nullptr);
        dex->show(dog);
        EXPECT_EQ(dex->levelLabel->text, c.level3) << "dex card";
        dex->hide();  // the new level waits for its turn behind any open screen

        auto* list = h.scene().findObjectOfType<UIModule::UIAnimalListCanvas>(true);
        ASSERT_NE(list, nullptr);
        list->show();
        EXPECT_EQ(list->nodeList.at(2)->getComponent<UIModule::UIAnimalListNode>()->levelLabel->text,
                  c.level3)
            << "dog list";

        auto* dialogs = UIModule::DialogManager::i();
        dialogs->showAnimalLevelup(dog);
        h.step();
        // This stops the test before the check below reaches through an empty canvas reference.
        ASSERT_TRUE(dialogs->animalLevelupCanvas);
        EXPECT_EQ(
            dialogs->animalLevelupCanvas->getComponent<UIModule::AnimalLevelupCanvas>()->levelLabel->text,
            c.level3)
            << "new level dialog";
    }
}

}  // namespace
