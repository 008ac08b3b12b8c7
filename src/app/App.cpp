#include "app/App.hpp"

#include <CLI/CLI.hpp>

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/BenchCommand.hpp"
#include "app/Script.hpp"
#include "app/ScriptRunner.hpp"
#include "app/SimCommand.hpp"
#include "core/RecordLimits.hpp"
#include "core/SaveJson.hpp"
#include "master/MasterLogic.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/StopSignal.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/Device.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/store/AtomicFile.hpp"
#include "platform/store/DataDir.hpp"
#include "platform/store/InstanceLock.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace app {

namespace {

struct Cli {
    bool headless = false;
    std::string dataDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string lang;
    std::string window = "540x960";
    double dt = 1.0 / 60.0;
    long frames = -1;
    std::string script;
    std::string screenshot;
    std::string scene = "Scenes/Game";
    std::string assets;
};

bool parseWindow(const std::string& s, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

// A dump or a script is a few hundred kilobytes at most; one far larger is refused before it is
// read, rather than parsed for minutes in gigabytes of memory. Empty when the size is fine.
std::string tooLarge(const std::string& file) {
    constexpr std::uintmax_t kMaxInput = 16u << 20;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size <= kMaxInput) return {};
    return "larger than 16 MiB (" + std::to_string(size >> 20) + " MiB); not read";
}

int runHeadless(const Cli& cli, engine::EngineOptions options) {
    std::string source;
    ScriptParse parsed;
    if (!cli.script.empty()) {
        std::ifstream in(cli.script, std::ios::binary);
        if (!in) {
            std::cerr << "snoutville: can't read the script " << cli.script << "\n";
            return 2;
        }
        if (std::string why = tooLarge(cli.script); !why.empty()) {
            std::cerr << "snoutville: " << cli.script << ": " << why << "\n";
            return 2;
        }
        std::ostringstream buf;
        buf << in.rdbuf();
        parsed = parseScript(buf.str());
        if (!parsed.error.empty()) {
            std::cerr << "snoutville: " << cli.script << ": " << parsed.error << "\n";
            return 2;
        }
    }
    // Before the engine starts, so SDL leaves the two signals to us.
    engine::StopSignal::install();
    engine::Engine engine(std::move(options));
    std::string err;
    if (!engine.start(&err)) {
        std::cerr << "snoutville: " << err << "\n";
        return 1;
    }
    ScriptRunner runner(engine, static_cast<float>(cli.dt));
    // A signal ends the run between two frames; quit() takes the pause path, which saves.
    auto stopped = [&engine]() {
        int sig = engine::StopSignal::received();
        if (!sig) return false;
        engine.quit();
        std::cerr << "snoutville: stopped by " << engine::StopSignal::name(sig) << "; the game is saved\n";
        return true;
    };
    if (!cli.script.empty()) {
        if (!runner.run(parsed.commands)) {
            std::cerr << "snoutville: " << cli.script << ": " << runner.error() << "\n";
            engine.quit();
            return 1;
        }
    }
    if (stopped()) return 128 + engine::StopSignal::received();
    if (!runner.quitRequested() && (cli.frames >= 0 || cli.script.empty()))
        runner.runFrames(cli.frames >= 0 ? cli.frames : 1);
    if (stopped()) return 128 + engine::StopSignal::received();
    if (!cli.screenshot.empty() && !runner.screenshot(cli.screenshot)) {
        std::cerr << "snoutville: " << runner.error() << "\n";
        engine.quit();
        return 1;
    }
    engine.quit();
    return 0;
}

// `save dump` prints the stored records as JSON and changes nothing: no folder, store or log is
// made, nothing is moved aside, and a read-only mount is fine.
int runDump(const std::string& dataDir) {
    engine::PreferenceStore& store = engine::PreferenceStore::instance();
    std::string err;
    if (!store.openReadOnly(dataDir, &err)) {
        std::cerr << "snoutville: " << err << "\n";
        return 1;
    }
    std::cout << Tumblepaw::SaveJson::dumpStore().dump(2) << "\n";
    store.close();
    return 0;
}

// `save load FILE` checks a dump, against the game's tables too, and writes it.
int runLoad(const std::string& dataDir, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "snoutville: can't read " << file << "\n";
        return 2;
    }
    if (std::string why = tooLarge(file); !why.empty()) {
        std::cerr << "snoutville: " << file << ": " << why << " (nothing was written)\n";
        return 2;
    }
    std::string err;
    nlohmann::json doc = Tumblepaw::SaveJson::parseDocument(in, &err);
    if (doc.is_discarded()) {
        std::cerr << "snoutville: " << file << ": " << err << " (nothing was written)\n";
        return 2;
    }
    Tumblepaw::MasterManager::load();
    const Tumblepaw::RecordLimits limits = Tumblepaw::MasterLogic::getRecordLimits();
    engine::PreferenceStore& store = engine::PreferenceStore::instance();
    if (!store.open(dataDir)) {
        std::cerr << "snoutville: can't open the saved game in " << dataDir << "\n";
        return 1;
    }
    if (Tumblepaw::SaveJson::loadStore(doc, &err, &limits)) {
        store.close();
        return 0;
    }
    std::cerr << "snoutville: " << file << ": " << err << " (nothing was written)\n";
    store.close();
    return 2;
}

// Asks the game that holds the data folder to show its window; true when it did within a moment.
bool raiseRunningGame(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    const fs::path request = dataDir / engine::Engine::kRaiseRequest;
    std::error_code ec;
    std::string error;
    if (!engine::AtomicFile::write(request, "", &error)) {
        engine::log::warning("can't ask the running game to show its window: {}: {}", request.string(),
                             error);
        return false;
    }
    // The running window looks once a second; a busy machine or a game still starting takes longer.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!fs::exists(request, ec)) return true;
    }
    fs::remove(request, ec);  // nobody answered: a headless run, or a stuck game
    return false;
}

void showAlreadyRunning(const std::string& language) {
    engine::Device::setLanguageOverride(language);
    StringMasterManager::load();
    StringMasterManager::setLanguageAuto();
    const std::string text = StringMasterManager::get("APP_ALREADY_RUNNING");
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Snoutville Stars", text.c_str(), nullptr) != 0)
        engine::log::info("no message box: {}", SDL_GetError());
}

// The `save` and `notifications` sub-commands.
struct SaveCommands {
    CLI::App* save = nullptr;
    CLI::App* dump = nullptr;
    CLI::App* load = nullptr;
    CLI::App* notifications = nullptr;
    std::string loadFile;
};

void addOptions(CLI::App& cmd, Cli& cli) {
    cmd.set_version_flag("--version", std::string("snoutville ") + SNOUTVILLE_VERSION);
    cmd.add_flag("--headless", cli.headless, "Run without a window (off-screen rendering, dummy audio)");
    cmd.add_option("--data-dir", cli.dataDir, "Folder for the saved game and the log");
    cmd.add_option("--seed", cli.seed, "Seed of the random source")->each([&cli](const std::string&) {
        cli.seedGiven = true;
    });
    cmd.add_option("--lang", cli.lang,
                   "Language code instead of the system's and the saved choice (en, ja, ko, zh-hans, "
                   "zh-hant, fr, de, es, it, pt-BR)");
    cmd.add_option("--window", cli.window, "Window size WIDTHxHEIGHT")->capture_default_str();
    cmd.add_option("--dt", cli.dt, "Headless: seconds per frame")->check(CLI::Range(0.0001, 1.0));
    cmd.add_option("--frames", cli.frames, "Headless: frames to run (after the script)")
        ->check(CLI::NonNegativeNumber);
    cmd.add_option("--script", cli.script, "Headless: a script of commands to play");
    cmd.add_option("--screenshot", cli.screenshot, "Headless: write a PNG of the last frame");
    cmd.add_option("--scene", cli.scene, "Scene layout to start")->capture_default_str();
    cmd.add_option("--assets", cli.assets, "Folder of the game's assets (found by itself when not given)");
    std::string commands;
    for (const std::string& name : scriptCommandNames()) commands += (commands.empty() ? "" : ", ") + name;
    cmd.footer("Script lines, one command each (# starts a comment): " + commands +
               ".\nA gamepad plays too: stick or d-pad moves, A presses, B goes back, LB/RB zoom, Y shop, X "
               "hurry, Start tools, Back dog list.\nKeys, gamepad, script commands and the data folder: man "
               "snoutville");
}

void addSaveCommands(CLI::App& cmd, SaveCommands& c) {
    c.save = cmd.add_subcommand("save", "Read or write the saved game as JSON");
    c.save->require_subcommand(1);
    c.dump = c.save->add_subcommand("dump", "Print the saved records as JSON");
    c.load = c.save->add_subcommand("load", "Write the records of a JSON dump into the saved game");
    c.load->add_option("FILE", c.loadFile, "A dump, as `save dump` prints it")->required();
    c.notifications = cmd.add_subcommand("notifications", "List the scheduled reminders");
    for (CLI::App* sub : {c.save, c.dump, c.load, c.notifications}) sub->fallthrough();
}

// A window run would drop these without a word; the player meant a headless run.
int refuseHeadlessOnly(const CLI::App& cmd, const Cli& cli) {
    if (cli.headless) return 0;
    for (const char* name : {"--frames", "--script", "--dt", "--screenshot"}) {
        if (cmd.get_option(name)->count() > 0) {
            std::cerr << "snoutville: " << name
                      << " needs --headless (the window plays until it is closed)\n";
            return 2;
        }
    }
    return 0;
}

// A folder asked for by name must be right; only the folders searched by default fall through.
int chooseAssets(const Cli& cli) {
    std::optional<std::filesystem::path> asked;
    std::string askedBy = "--assets";
    if (!cli.assets.empty()) {
        asked = cli.assets;
    } else if ((asked = engine::Resources::environmentRoot())) {
        askedBy = "SNOUTVILLE_ASSETS";
    }
    if (asked) {
        if (!engine::Resources::holdsAssets(*asked)) {
            std::cerr << "snoutville: " << askedBy << " " << asked->string()
                      << ": not the game's assets (no settings.json and Scenes/ there)\n";
            return 2;
        }
        engine::Resources::setRoot(*asked);
        return 0;
    }
    std::string assetsError;
    auto found = engine::Resources::findRoot(engine::Resources::searchedRoots(), &assetsError);
    if (!found) {
        std::cerr << "snoutville: " << assetsError << "\n";
        return 2;
    }
    engine::Resources::setRoot(*found);
    return 0;
}

// Without a display SDL falls back to a driver that draws nowhere, and the game would play
// unseen until killed. A driver the player names (SDL_VIDEODRIVER) is taken as asked.
std::string missingDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return {};
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Probing Wayland with neither set only prints a misleading line about XDG_RUNTIME_DIR.
    if (!(x11 && *x11) && !(wayland && *wayland))
        return "no display to open the window on (DISPLAY is not set)";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};  // the window's own start says why
    std::string found = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (found == "offscreen" || found == "dummy") {
        SDL_Quit();  // the game ends here: all of SDL goes, its session-bus connection too
        return "no display to open the window on (" + std::string(x11 && *x11 ? x11 : wayland) +
               " can't be reached)";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return {};
}

int runWindowed(engine::EngineOptions options) {
    engine::StopSignal::install();  // before SDL, which would otherwise take SIGTERM and SIGINT
    engine::Engine engine(std::move(options));
    std::string err;
    if (!engine.start(&err)) {
        std::cerr << "snoutville: " << err << "\n";
        return 1;
    }
    int code = engine.runWindowed();
    engine.quit();
    return code;
}

// Everything that plays on the player's data folder: the store, its lock, the log.
int runOnDataDir(const Cli& cli, const SaveCommands& sub, engine::EngineOptions options) {
    std::filesystem::path dataDir = engine::resolveDataDir(cli.dataDir);
    if (sub.dump->parsed()) {
        engine::log::init("", true);  // stderr only: the folder is read, never written
        return runDump(dataDir.string());
    }
    const bool window = !cli.headless && !sub.save->parsed() && !sub.notifications->parsed();
    if (window) {
        if (std::string why = missingDisplay(); !why.empty()) {
            std::cerr << "snoutville: " << why << "; --headless plays without a window\n";
            return 1;
        }
    }
    std::string dirError;
    if (!engine::ensureDataDir(dataDir, &dirError))
        // The game still runs in memory; the store keeps retrying in case the folder appears.
        std::cerr << "snoutville: " << dirError << " — playing without saving for now\n";
    options.dataDir = dataDir.string();
    engine::log::init(options.dataDir, !window);
    if (sub.notifications->parsed()) {
        std::cout << engine::describeScheduledNotifications(options.dataDir);
        return 0;
    }
    // Two games writing one store would undo each other's saves.
    engine::InstanceLock lock;
    std::string lockError;
    if (!lock.acquire(dataDir, &lockError)) {
        // Started from the menu, a second copy has no terminal: bring the running window forward,
        // or say so in a box.
        if (window && raiseRunningGame(dataDir)) {
            std::cerr << "snoutville: " << lockError << "; brought its window to the front\n";
            return 0;
        }
        std::cerr << "snoutville: " << lockError << "\n";
        if (window) showAlreadyRunning(cli.lang);
        return 3;
    }
    if (sub.save->parsed()) return runLoad(options.dataDir, sub.loadFile);
    if (cli.headless) return runHeadless(cli, std::move(options));
    return runWindowed(std::move(options));
}

}  // namespace

int runMain(int argc, char** argv) {
    Cli cli;
    CLI::App cmd{"Snoutville Stars: dogs, baskets and merges on a small island."};
    addOptions(cmd, cli);
    SaveCommands sub;
    addSaveCommands(cmd, sub);
    BenchCommand bench(cmd);
    SimCommand sim(cmd);
    cmd.fallthrough();
    try {
        cmd.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cmd.exit(e) == 0 ? 0 : 2;
    }
    if (int code = refuseHeadlessOnly(cmd, cli)) return code;
    if (int code = chooseAssets(cli)) return code;

    engine::EngineOptions options;
    options.headless = cli.headless;
    if (!parseWindow(cli.window, options.width, options.height)) {
        std::cerr << "snoutville: --window wants WIDTHxHEIGHT between 64 and 8192, like 540x960\n";
        return 2;
    }
    options.scene = cli.scene;
    // A size asked for on the command line wins over the one the last run remembered.
    options.rememberWindow = cmd.get_option("--window")->count() == 0;
    options.language = cli.lang;
    if (cli.seedGiven) options.seed = cli.seed;

    if (bench.parsed() || sim.parsed()) {
        // They play on temporary folders of their own; the player's folder and log stay untouched.
        engine::log::init("", true);
        return bench.parsed() ? bench.run(options) : sim.run(options);
    }
    return runOnDataDir(cli, sub, std::move(options));
}

}  // namespace app
