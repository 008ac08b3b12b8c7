/*
 * Gates each haptic request before it reaches the engine: the player's setting first, then, for
 * the patterned kinds, whether there is something to play them on. The named patterns all go
 * through playHaptic, so both checks live in one place; vibrate checks the setting alone.
 */
#include "services/VibrationWrapper.hpp"

#include "core/DatabaseManager.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/sdk/Haptics.hpp"
#include "services/GameUtil.hpp"

namespace Tumblepaw {

bool VibrationWrapper::vibrationOn() {
    // No record yet means the default, which is on.
    DatabaseManager* db = DatabaseManager::i();
    return !db || !db->userConfigData || db->userConfigData->vibration;
}

bool VibrationWrapper::canVibration() {
    // The override wins in both directions; without it a missing GameUtil counts as not Android.
    if (androidOverride_) return *androidOverride_;
    GameUtil* util = GameUtil::Instance();
    return util && util->isAndroid();
}

bool VibrationWrapper::hasMotor() {
    return canVibration() || engine::Gamepad::connected();
}

void VibrationWrapper::playHaptic(int type) {
    // A desktop's only motor is a gamepad's.
    if (vibrationOn() && hasMotor()) engine::Haptics::play(type);
}

void VibrationWrapper::vibrate() {
    if (vibrationOn()) engine::Haptics::vibrate();
}

void VibrationWrapper::impact(int level) {
    // Levels 0, 1 and 4 all fall through to the light impact.
    playHaptic(level == 2   ? engine::Haptics::MEDIUM_IMPACT
               : level == 3 ? engine::Haptics::HEAVY_IMPACT
                            : engine::Haptics::LIGHT_IMPACT);
}

void VibrationWrapper::selection() {
    playHaptic(engine::Haptics::SELECTION);
}
void VibrationWrapper::success() {
    playHaptic(engine::Haptics::SUCCESS);
}
void VibrationWrapper::warning() {
    playHaptic(engine::Haptics::WARNING);
}
void VibrationWrapper::failure() {
    playHaptic(engine::Haptics::FAILURE);
}

}  // namespace Tumblepaw
