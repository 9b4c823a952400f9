// The app as it is started from the command line, headless and in this process: the score
// server on the loopback interface, scripted presses and tilt, and the exits that must fail.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop.h"
#include "engine/store.h"
#include "root/game_root.h"
#include "screens/score_screen.h"
#include "screens/score_server.h"
#include "screens/screens_fixture.h"
#include "screens/setting_screen.h"
#include "start_scene.h"
#include "engine/test_support.h"

using namespace wb;

namespace {

// Points the game's data directory at a fresh one of the test's own while it lives.
struct DataDir {
    wbtest::TempDir dir;
    std::string old;
    bool had = false;
    DataDir() {
        if (const char* v = std::getenv("WHISKERBOP_DATA_DIR")) {
            old = v;
            had = true;
        }
        ::setenv("WHISKERBOP_DATA_DIR", dir.str().c_str(), 1);
    }
    ~DataDir() {
        if (had) ::setenv("WHISKERBOP_DATA_DIR", old.c_str(), 1);
        else ::unsetenv("WHISKERBOP_DATA_DIR");
    }
};

// A score server on 127.0.0.1: the table answer, and the posts it has seen once they ended.
class Server {
public:
    explicit Server(std::string table, int postDelayMs = 0) : table_(std::move(table)), postDelayMs_(postDelayMs) {
        srv_.Get(scoreServer::kTablePath, [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(table_, "text/html");
        });
        srv_.Get(scoreServer::kSumPath, [](const httplib::Request&, httplib::Response& res) {
            res.set_content("countdata=4321", "text/plain");
        });
        for (const char* path : {scoreServer::kTablePath, scoreServer::kSumPath})
            srv_.Post(path, [this](const httplib::Request& req, httplib::Response& res) {
                std::this_thread::sleep_for(std::chrono::milliseconds(postDelayMs_));
                std::lock_guard<std::mutex> l(m_);
                posts_.push_back(req.body);
                res.set_content("ok", "text/plain");
            });
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            srv_.listen_after_bind();
            finished_ = true;
        });
        for (int i = 0; i < 5000 && !srv_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        while (!finished_) {
            srv_.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> posts() {
        std::lock_guard<std::mutex> l(m_);
        return posts_;
    }

private:
    httplib::Server srv_;
    std::string table_;
    int postDelayMs_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    std::mutex m_;
    std::vector<std::string> posts_;
};

// The app on a command line, run to its end; the runtime is left to look at afterwards.
struct App {
    std::unique_ptr<desktop::Desktop> desk;
    int status = -1;
    explicit App(const std::vector<std::string>& args) {
        auto opts = desktop::parseOptions(args, gameOptions());
        opts.assetDir = WB_TEST_ASSET_DIR;
        desk = std::make_unique<desktop::Desktop>(opts);
        desk->runtime().trace().setEcho(false);
        setupGamePlatform(*desk);
        buildStartScene(desk->runtime(), desk->options());
        status = desk->run();
    }
    GameRoot* root() {
        auto& stage = desk->runtime().stage();
        return stage.numChildren() ? dynamic_cast<GameRoot*>(stage.childAt(0)) : nullptr;
    }
    template <class T>
    T* screen() {
        return root() ? dynamic_cast<T*>(root()->screen()) : nullptr;
    }
};

// runApp with a command line (and the game's assets, unless told otherwise): its status and
// what it wrote on standard error.
std::pair<int, std::string> runAppWith(std::vector<std::string> args, std::string assets = WB_TEST_ASSET_DIR) {
    std::vector<std::string> all = {"whiskerbop", "--assets", assets};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    desktop::AppHooks hooks;
    hooks.options = gameOptions();
    hooks.setupPlatform = setupGamePlatform;
    hooks.buildScene = buildStartScene;
    testing::internal::CaptureStderr();
    int status = desktop::runApp(static_cast<int>(argv.size()), argv.data(), hooks);
    return {status, testing::internal::GetCapturedStderr()};
}

}  // namespace

// A headless run of the rankings against a real server: the table arrives within the run as it
// would for a player, and an answer that is a web page shows the error look instead.
TEST(HeadlessRun, TheRankingsShowTheServersTableOrTheErrorLook) {
    struct Case {
        const char* name;
        std::string table;
        bool loads;
    } cases[] = {
        {"a table", "rank=1234&name=A&rank=900&name=B&rank=5&name=C", true},
        {"a web page", "<!DOCTYPE html><html><body><h1>Welcome</h1></body></html>", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataDir data;
        Server server(c.table);
        wbtest::ScoreServerSetting setting(server.base());
        App app({"--headless", "--label", "score", "--run-for", "3", "--seed", "1"});
        ASSERT_EQ(app.status, 0);
        auto* s = app.screen<Score_122>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->sendSwich, c.loads ? 1 : 0);
        EXPECT_EQ(s->loadingMc()->visible, !c.loads);
        if (!c.loads) {
            EXPECT_EQ(s->loadingMc()->currentFrame(), 2) << "the error look";
        }
        EXPECT_EQ(s->row("granking", 1)->visible, c.loads);
        EXPECT_TRUE(s->globalTotalScoreMc()->visible) << "the sum arrives in the same run";
    }
}

// The result's report of a game reaches the server even when the run ends right after it.
TEST(HeadlessRun, ARequestInFlightAtTheEndGetsAMomentToFinish) {
    DataDir data;
    Server server("rank=1", 400);
    wbtest::ScoreServerSetting setting(server.base());
    App app({"--headless", "--label", "result", "--run-for", "0.3"});
    ASSERT_EQ(app.status, 0);
    EXPECT_EQ(server.posts(), (std::vector<std::string>{"total=0"}));
}

// Presses and tilt scripted on the command line reach the game at their game times, a press
// through the same way as a click.
TEST(HeadlessRun, ScriptedPressesAndTiltReachTheGame) {
    // Where the sound switch stands once the settings screen has come in.
    double x = 0, y = 0;
    {
        wbtest::Game g(1, false);
        g.startRoot("setting");
        g.rt->runFor(3000);
        auto* s = dynamic_cast<Setting_140*>(g.root->screen());
        ASSERT_NE(s, nullptr);
        Rect b = s->soundOnOffBtn()->boundsIn(nullptr);
        x = b.x + b.w / 2;
        y = b.y + b.h / 2;
    }
    DataDir data;
    std::string press = "3," + std::to_string(x) + "," + std::to_string(y);
    App app({"--headless", "--seed", "1", "--label", "setting", "--run-for", "3.5", "--press", press, "--tilt", "1,-0.5",
             "--tilt", "2,1"});
    ASSERT_EQ(app.status, 0);
    EXPECT_EQ(app.desk->runtime().store("MyData")->get("SoundOnOff"), 1) << "the switch was pressed";
    EXPECT_DOUBLE_EQ(app.desk->runtime().accelerometer().reading().x, -0.5) << "the last tilt holds: fully right";
}

// A second copy on the same data is refused with a plain message and a failing status; a
// picture that cannot be written fails the run.
TEST(HeadlessRun, FailuresEndTheRunWithAStatusAndAPlainMessage) {
    DataDir data;
    {
        DataDirectoryLock first(data.dir.str(), [](const std::string&) {});
        auto [status, err] = runAppWith({"--headless", "--run-for", "0"});
        EXPECT_NE(status, 0);
        EXPECT_NE(err.find("already running"), std::string::npos) << err;
    }
    if (std::filesystem::exists("/dev/full")) {
        auto [status, err] = runAppWith({"--headless", "--run-for", "0", "--screenshot", "/dev/full"});
        EXPECT_NE(status, 0);
        EXPECT_NE(err.find("cannot write the picture /dev/full"), std::string::npos) << err;
    }
    {
        // --assets naming a plain file: it is not a directory, not a folder that is missing.
        wbtest::TempDir d;
        std::ofstream(d.path / "assets.json") << R"({"symbols": {}})";
        auto [status, err] = runAppWith({"--headless", "--run-for", "0"}, (d.path / "assets.json").string());
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("assets.json: is not a directory"), std::string::npos) << err;
        EXPECT_EQ(err.find("does not exist"), std::string::npos) << err;
    }
    auto [status, err] = runAppWith({"--headless", "--run-for", "0.1"});
    EXPECT_EQ(status, 0) << err;
}

// --attack takes an attack number from 1 to 46; anything else is a bad command line: the
// usage text and status 2, before anything starts.
TEST(HeadlessRun, AnAttackOutsideOneTo46IsABadCommandLine) {
    for (const char* n : {"1", "46"})
        EXPECT_EQ(desktop::parseOptions({"--attack", n}, gameOptions()).value("--attack"), n);
    for (const char* n : {"0", "47", "99", "-1", "x", "1.5", "100"})
        EXPECT_THROW(desktop::parseOptions({"--attack", n}, gameOptions()), desktop::UsageError) << n;

    auto [status, err] = runAppWith({"--headless", "--run-for", "0", "--attack", "99"});
    EXPECT_EQ(status, 2) << err;
    EXPECT_NE(err.find("--attack takes an attack number from 1 to 46, not '99'"), std::string::npos) << err;
    EXPECT_NE(err.find("usage: whiskerbop"), std::string::npos) << err;
}

// A busy party frame comes out the same, pixel for pixel, every time it is drawn: the smooth
// edges' samples are shared out by fixed rules, nothing is left to chance or to timing.
TEST(HeadlessRun, ABusyPartyFrameIsTheSamePictureEveryRun) {
    DataDir data;
    std::vector<std::string> pictures;
    for (int run = 0; run < 2; ++run) {
        const std::string path = (data.dir.path / ("party" + std::to_string(run) + ".png")).string();
        auto [status, err] = runAppWith({"--headless", "--label", "play", "--autoplay", "--attack", "9", "--seed", "5",
                                         "--run-for", "13", "--screenshot", path});
        ASSERT_EQ(status, 0) << err;
        std::ifstream in(path, std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(pictures[0].size(), 10000u);
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the two pictures differ";
}
