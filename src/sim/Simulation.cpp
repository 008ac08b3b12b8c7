/*
 * Plays the game without a display, with a bot at the controls, and returns samples, day records
 * and gold totals. runSimulation sets up the folder and clock, starts the engine, then either lets
 * the bot play one long stretch or hands over to playSessions, which alternates play with jumps of
 * the clock. The clock and the gold ledger are shared by the whole process, so the clock is fixed
 * before the engine exists and reset once it is gone, and the ledger is cleared before the bot's
 * first move.
 */
#include "sim/Simulation.hpp"

#include <stdlib.h>

#include <filesystem>

#include "platform/time/Clock.hpp"
#include "rules/GoldLedger.hpp"
#include "rules/GoldLogic.hpp"
#include "sim/Bot.hpp"

namespace sim {

namespace fs = std::filesystem;

namespace {
// A fresh private folder, so the player's own save is never touched.
std::string makeTempDir(std::string* error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "snoutville-sim-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so pattern holds the real folder
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        *error = "can't make a temporary folder in " + base.string();
        return {};
    }
    return pattern;
}

// Days of sessions: the game goes to the background between two sessions and the clock moves
// on by the rest of the gap, as when the player closes it and comes back later.
std::vector<DaySample> playSessions(engine::Engine& engine, Bot& bot, const SimOptions& options,
                                    const std::function<void(double, const Sample&)>& progress) {
    const Strategy& s = options.strategy;
    // Measured from start to start: three sessions a day give 86400 / 3 = 28800 s, and a 300 s
    // session leaves 28500 s for the clock to jump. The caller makes sure sessionsPerDay is above
    // zero.
    const double gap = 86400.0 / s.sessionsPerDay;
    std::vector<DaySample> days;
    double awayMinutes = 0;
    const int total = options.days * s.sessionsPerDay;
    for (int day = 1; day <= options.days; ++day) {
        DaySample d;
        d.day = day;
        d.awayMinutes = awayMinutes;
        for (int session = 0; session < s.sessionsPerDay; ++session) {
            bot.play(s.sessionSeconds);
            const int done = (day - 1) * s.sessionsPerDay + session + 1;
            if (progress) progress(static_cast<double>(done) / total, bot.samples().back());
            // Read before the pause, so the payout is later divided by the income the player left
            // with.
            const double incomeBefore = Tumblepaw::GoldLogic::getEarnGoldSeconds();
            const double awayBefore = Tumblepaw::GoldLedger::total(Tumblepaw::GoldLedger::Source::AWAY);
            engine.pause();
            engine::Clock::addOffsetSeconds(gap - s.sessionSeconds);
            engine.resume();
            engine.frame(options.dt);
            engine.frame(options.dt);
            const double paid =
                Tumblepaw::GoldLedger::total(Tumblepaw::GoldLedger::Source::AWAY) - awayBefore;
            // Only the night after a day's last session counts, and the next day's record carries
            // it. A payout of 36000 at 10 gold per second gives 36000 / 10 / 60 = 60 minutes; with
            // no income the earlier value stays.
            if (session == s.sessionsPerDay - 1 && incomeBefore > 0) awayMinutes = paid / incomeBefore / 60;
        }
        const Sample& last = bot.samples().back();
        d.playerLevel = last.playerLevel;
        d.income = last.income;
        d.upgrades = last.upgrades;
        d.restarts = last.restarts;
        d.playSeconds = last.time;
        days.push_back(d);
    }
    return days;
}
}  // namespace

SimResult runSimulation(const SimOptions& options, engine::EngineOptions base,
                        const std::function<void(double, const Sample&)>& progress) {
    SimResult result;
    std::string dir = makeTempDir(&result.error);
    // Leaves before the clock is touched, so there is nothing to restore.
    if (dir.empty()) return result;
    engine::Clock::setFixed(engine::Clock::systemNow());
    engine::Clock::setOffsetSeconds(0);
    base.headless = true;
    base.dataDir = dir;
    base.seed = options.seed;
    base.scene = "Scenes/Game";
    {
        // The inner scope destroys the bot and engine before the clock is reset and their data
        // folder is deleted.
        engine::Engine engine(base);
        if (!engine.start(&result.error)) {
            result.error = "can't start the game: " + result.error;
        } else {
            Tumblepaw::GoldLedger::reset();
            Bot bot(engine, options.strategy, options.dt, options.seed);
            if (options.strategy.sessionsPerDay > 0)
                result.days = playSessions(engine, bot, options, progress);
            else
                bot.play(options.hours * 3600, progress);
            result.samples = bot.samples();
            for (size_t i = 0; i < Tumblepaw::GoldLedger::SOURCE_COUNT; ++i) {
                auto source = static_cast<Tumblepaw::GoldLedger::Source>(i);
                result.goldBySource.emplace_back(Tumblepaw::GoldLedger::name(source),
                                                 Tumblepaw::GoldLedger::total(source));
            }
            result.ok = true;
        }
        engine.quit();
    }
    engine::Clock::reset();
    std::error_code ec;
    // The error_code form doesn't throw, so a failed removal can't cost the caller the finished
    // result.
    fs::remove_all(dir, ec);
    return result;
}

}  // namespace sim
