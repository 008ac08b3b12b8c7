/*
 * Writes the player's gold to the Text on its own node every frame, using the label found in
 * awake().
 */
#include "ui/GoldRenderer.hpp"

#include "core/DatabaseManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "rules/GoldLogic.hpp"

namespace Tumblepaw::UIModule {

void GoldRenderer::awake() {
    label = node()->getComponent<engine::Text>();
}

void GoldRenderer::update() {
    engine::Text* t = label.get();
    DatabaseManager* db = DatabaseManager::i();
    // Until the database and its player data exist, the label keeps its text.
    if (!t || !db || !db->playerData) return;
    t->text = GoldLogic::getGoldStr(db->playerData->gold);
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<GoldRenderer>("GoldRenderer").done();
}

}  // namespace Tumblepaw::UIModule
