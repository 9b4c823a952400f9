#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/web.h"
#include "screens/score_screen.h"
#include "screens/score_server.h"
#include "setting_menus_support.h"

using namespace wb;
using wbtest::Game;
using wbtest::pressOn;

namespace {

// A score server on the loopback interface: the table answers in turn (the last one repeats),
// the sum answer, optional delays, and a log of what arrived in which order.
class FakeScoreServer {
public:
    FakeScoreServer() {
        srv_.Get(scoreServer::kTablePath, [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(tableDelayMs));
            std::lock_guard<std::mutex> l(m_);
            log_.push_back("GET table");
            size_t i = std::min(tableReads_++, tables.size() - 1);
            res.set_content(tables[i], "text/plain");
        });
        srv_.Post(scoreServer::kTablePath, [this](const httplib::Request& req, httplib::Response& res) {
            note("POST begins");
            std::this_thread::sleep_for(std::chrono::milliseconds(postDelayMs));
            {
                std::lock_guard<std::mutex> l(m_);
                posts_.push_back(req.body);
                log_.push_back("POST ends");
            }
            res.set_content("ok", "text/plain");
        });
        srv_.Get(scoreServer::kSumPath, [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(sumDelayMs));
            note("GET sum");
            res.set_content(sum, "text/plain");
        });
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            srv_.listen_after_bind();
            finished_ = true;
        });
        for (int i = 0; i < 5000 && !srv_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A stop before the server has begun to listen would be lost, so it is repeated until the
    // server has ended.
    ~FakeScoreServer() {
        while (!finished_) {
            srv_.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> log() {
        std::lock_guard<std::mutex> l(m_);
        return log_;
    }
    std::vector<std::string> posts() {
        std::lock_guard<std::mutex> l(m_);
        return posts_;
    }

    std::vector<std::string> tables{""};
    std::string sum = "countdata=0";
    int tableDelayMs = 0, postDelayMs = 0, sumDelayMs = 0;

private:
    void note(const std::string& s) {
        std::lock_guard<std::mutex> l(m_);
        log_.push_back(s);
    }
    httplib::Server srv_;
    std::thread thread_;
    int port_ = 0;
    std::mutex m_;
    std::vector<std::string> log_, posts_;
    size_t tableReads_ = 0;
    std::atomic<bool> finished_{false};
};

// Eight entries in the server's form: a total, then a name.
std::string tableAnswer(std::vector<int> totals) {
    std::string s;
    for (size_t i = 0; i < totals.size(); ++i)
        s += (i ? "&" : "") + std::string("rank=") + std::to_string(totals[i]) + "&name=CAT" + std::to_string(i + 1);
    return s;
}

// The digits a row shows, highest place first ("" for a blank row).
std::string shown(const Clip* row, int r) {
    std::string s;
    for (int p = 4; p >= 1; --p) {
        const Clip* d = row->childByName("score" + std::to_string(4 * (r - 1) + p));
        if (d && d->currentFrame() > 1) s += static_cast<char>('0' + d->currentFrame() - 2);
    }
    return s;
}

// The rankings screen against a fake score server, on the virtual clock; outcomes of the real
// requests are waited for in real time, within bounds.
struct Rankings {
    FakeScoreServer server;
    wbtest::ScoreServerSetting setting{server.base()};
    Game g{7, false};
    WebRequests web{*g.rt, makeCurlTransport()};
    Score_122* s = nullptr;

    explicit Rankings(int best = 0) { g.rt->store("MyData")->set("highScore1", best); }
    void open() {
        wbtest::openScreen(g, "score");
        s = wbtest::screenOf<Score_122>(g);
        ASSERT_NE(s, nullptr);
    }
    // Runs the game until `pred` holds, waiting for network outcomes for at most 5 s of real time.
    bool until(const std::function<bool()>& pred) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            web.waitForOutcome(20);
            g.rt->runFor(20);
        }
        return true;
    }
    // The panel raised and its text armed (0.8 s after arrival).
    void waitForPanel() { g.rt->runUntil([&] { return s->submitText()->visible; }, 2000); }
    int look() const { return s->submitText()->currentFrame(); }
    void page(bool right) {
        pressOn(*g.rt, right ? s->iconArrowBtnR() : s->iconArrowBtnL());
        g.rt->runFor(500);
    }
};

}  // namespace

// The submit panel's decision on the table as it stands at the press: not loaded yet, the best
// total already listed among the eight entries, a best total of 10000 or more (nothing sent, read
// again), and a submission, read again only once it has ended.
TEST(RankingsSubmit, TheDecisionTable) {
    struct Case {
        const char* name;
        int best;
        bool beforeLoad;
        int look;
        bool posted;
        bool readAgain;
    };
    const std::vector<Case> cases = {
        {"table not loaded", 500, true, 4, false, false},
        {"already listed", 777, false, 2, false, false},
        {"10000 or more", 12000, false, 3, false, true},
        {"a submission", 500, false, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rankings k(c.best);
        k.server.tables = {tableAnswer({1234, 900, 800, 700, 600, 500 + 1, 777, 10}),
                           tableAnswer({999, 900, 800, 700, 600, 501, 500, 10})};
        if (c.beforeLoad) k.server.tableDelayMs = 600;
        k.server.postDelayMs = 300;
        k.open();
        if (!c.beforeLoad) {
            ASSERT_TRUE(k.until([&] { return k.s->sendSwich == 1; }));
        }
        k.waitForPanel();
        pressOn(*k.g.rt, k.s->submitText());
        EXPECT_EQ(k.look(), c.look);
        EXPECT_EQ(k.s->sendSwich2, c.look == 2 ? 0 : 1);

        int reads = c.readAgain ? 2 : 1;
        ASSERT_TRUE(k.until([&] { return k.s->sendSwich == reads; }));
        k.g.rt->runFor(200);
        EXPECT_EQ(k.s->sendSwich, reads) << "no further read";
        std::vector<std::string> posts = k.server.posts();
        EXPECT_EQ(posts, c.posted ? std::vector<std::string>{"name=PLAYER&score=500"} : std::vector<std::string>{});
        if (c.posted) {
            std::vector<std::string> log = k.server.log();
            log.erase(std::remove(log.begin(), log.end(), "GET sum"), log.end());
            EXPECT_EQ(log, (std::vector<std::string>{"GET table", "POST begins", "POST ends", "GET table"}))
                << "the second read starts once the submission has ended";
        }
        if (c.readAgain) {
            EXPECT_EQ(shown(k.s->row("granking", 1), 1), "999") << "the higher places are blanked first";
        }

        pressOn(*k.g.rt, k.s->submitText());  // a second tap in this visit
        EXPECT_EQ(k.look(), c.look);
        EXPECT_EQ(k.server.posts().size(), posts.size());
    }
}

// After the already-listed look, going to the global table and back raises the panel again,
// armed, still showing that look; a new tap tests again.
TEST(RankingsSubmit, AlreadyListedIsTestedAgainAfterComingBack) {
    Rankings k(777);
    k.server.tables = {tableAnswer({1234, 900, 800, 700, 600, 500, 777, 10}), tableAnswer({777})};
    k.open();
    ASSERT_TRUE(k.until([&] { return k.s->sendSwich == 1; }));
    k.waitForPanel();
    pressOn(*k.g.rt, k.s->submitText());
    ASSERT_EQ(k.look(), 2);
    k.page(true);
    EXPECT_FALSE(k.s->submitText()->visible);
    k.page(false);
    k.waitForPanel();
    EXPECT_DOUBLE_EQ(k.s->submitBtn()->y, Score_122::kSubmitRaised);
    EXPECT_EQ(k.look(), 2);
    pressOn(*k.g.rt, k.s->submitText());
    EXPECT_EQ(k.look(), 2);
    EXPECT_TRUE(k.server.posts().empty());
}

// A 200 answer from which no entry can be read (a web page, junk bytes) is no table: the error
// look with the rows hidden, and a tap on the panel shows the not-loaded look and sends nothing.
TEST(RankingsTable, AnAnswerWithoutASingleEntryShowsTheErrorLook) {
    for (std::string answer : {std::string("<!DOCTYPE html><html><body>Moved</body></html>"),
                               std::string("\x89\xff\x00=&&=\x01", 8), std::string("")}) {
        SCOPED_TRACE(answer);
        Rankings k(500);
        k.server.tables = {answer};
        k.open();
        ASSERT_TRUE(k.until([&] { return k.s->loadingMc()->currentFrame() == 2; }));
        EXPECT_TRUE(k.s->loadingMc()->visible);
        EXPECT_FALSE(k.s->row("granking", 1)->visible);
        EXPECT_EQ(k.s->sendSwich, 0) << "not a loaded table";
        k.waitForPanel();
        pressOn(*k.g.rt, k.s->submitText());
        EXPECT_EQ(k.look(), 4);
        k.g.rt->runFor(300);
        EXPECT_TRUE(k.server.posts().empty());
    }
}

// The sum stays centred on its page: one digit 37.5 right of the page's centre, seven at 1750.
TEST(RankingsSum, TheSumIsCentredForOneAndSevenDigits) {
    struct Case {
        const char* answer;
        double x;
        std::string digits;
    };
    for (const Case& c : {Case{"countdata=5", 1637.5, "5"}, Case{"x=1&countdata=1234567", 1750, "1234567"}}) {
        SCOPED_TRACE(c.answer);
        Rankings k;
        k.server.sum = c.answer;
        k.open();
        ASSERT_TRUE(k.until([&] { return k.s->globalTotalScoreMc()->visible; }));
        EXPECT_FALSE(k.s->globalTotalScoreLoadingMc()->visible);
        EXPECT_DOUBLE_EQ(k.s->globalTotalScoreMc()->x, c.x);
        std::string got;
        for (int p = 10; p >= 1; --p) {
            int f = k.s->globalTotalScoreMc()->childByName("score" + std::to_string(p))->currentFrame();
            if (f > 1) got += static_cast<char>('0' + f - 2);
        }
        EXPECT_EQ(got, c.digits);
    }
}

// Answers that arrive once the back arrow has started the curtain show nothing: the loading
// looks stay and the table does not count as loaded.
TEST(RankingsLeaving, AnswersAfterLeavingAreIgnored) {
    Rankings k;
    k.server.tables = {tableAnswer({1234, 900, 800, 700, 600, 500, 400, 300})};
    k.server.sum = "countdata=99";
    k.server.tableDelayMs = 200;
    k.server.sumDelayMs = 200;
    k.open();
    pressOn(*k.g.rt, k.s->iconArrowBtn());
    ASSERT_TRUE(k.s->leaving());
    // Both answers arrive during the slide (the virtual clock stands still meanwhile).
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(k.web.waitForOutcome(3000));
    k.g.rt->runFor(1);
    EXPECT_EQ(k.s->sendSwich, 0);
    EXPECT_TRUE(k.s->loadingMc()->visible);
    EXPECT_FALSE(k.s->row("granking", 1)->visible);
    EXPECT_FALSE(k.s->globalTotalScoreMc()->visible);
    EXPECT_TRUE(k.g.rt->runUntil([&] { return k.g.label() == "title"; }, 1000));
}

// Pages are an index. Leaving the local page before the panel has risen cancels the raise: the
// panel neither shows nor takes taps on another page, and rises again on the way back.
TEST(RankingsPages, TheSubmitPanelShowsAndArmsOnlyOnTheLocalPage) {
    Game g(7, false);
    wbtest::openScreen(g, "score");
    auto* s = wbtest::screenOf<Score_122>(g);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->iconArrowBtnL()->visible);
    pressOn(*g.rt, s->iconArrowBtnR());  // at once, before the panel's raise has begun
    EXPECT_EQ(s->page(), 1);
    g.rt->runFor(1500);
    EXPECT_DOUBLE_EQ(s->rankingMc()->x, Score_122::kPageX[1]);
    EXPECT_DOUBLE_EQ(s->submitBtn()->y, Score_122::kSubmitLowered);
    EXPECT_FALSE(s->submitText()->visible);
    EXPECT_FALSE(s->submitText()->hasPressHandlers());
    EXPECT_DOUBLE_EQ(s->marker(0)->y, Score_122::kMarkerRaised);
    EXPECT_DOUBLE_EQ(s->marker(1)->y, Score_122::kMarkerLowered);

    pressOn(*g.rt, s->iconArrowBtnR());
    g.rt->runFor(500);
    EXPECT_EQ(s->page(), 2);
    EXPECT_FALSE(s->iconArrowBtnR()->visible);
    pressOn(*g.rt, s->iconArrowBtnL());
    g.rt->runFor(100);
    pressOn(*g.rt, s->iconArrowBtnL());  // during the strip's move: no second move
    g.rt->runFor(500);
    EXPECT_EQ(s->page(), 1);
    EXPECT_DOUBLE_EQ(s->rankingMc()->x, Score_122::kPageX[1]);
    pressOn(*g.rt, s->iconArrowBtnL());
    g.rt->runFor(1300);
    EXPECT_EQ(s->page(), 0);
    EXPECT_DOUBLE_EQ(s->submitBtn()->y, Score_122::kSubmitRaised);
    EXPECT_TRUE(s->submitText()->visible);
    pressOn(*g.rt, s->submitText());
    EXPECT_EQ(s->submitText()->currentFrame(), 4) << "no server: the table never loaded";
}
