// The score-server exchange against a real HTTP server on 127.0.0.1, started by each test on a
// free port.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/web.h"
#include "screens/score_server.h"
#include "screens_fixture.h"

using namespace wb;
using wbtest::Game;

namespace {

// The score server's stand-in. `mode` picks how the table path answers.
class LiveServer {
public:
    // The handlers are registered before the port is bound and the thread starts, so no request
    // can meet a half-configured server. Each handler captures this, so the object has to stay in
    // place for as long as the thread runs.
    LiveServer() {
        svr_.Get(scoreServer::kTablePath, [this](const httplib::Request&, httplib::Response& res) { table(res); });
        svr_.Get(scoreServer::kSumPath, [this](const httplib::Request& req, httplib::Response& res) {
            // The target keeps the query string, which path would drop, so the log shows the
            // number appended to a sum request, such as "?500".
            note("GET " + req.target, "");
            res.set_content(sumAnswer(), "text/plain");
        });
        for (const char* path : {scoreServer::kTablePath, scoreServer::kSumPath})
            svr_.Post(path, [this](const httplib::Request& req, httplib::Response& res) {
                // Path and content type are joined into one string, so a single comparison checks
                // both; the body is kept apart as the pair's second half.
                note("POST " + req.path + " " + req.get_header_value("Content-Type"), req.body);
                res.set_content("ok", "text/plain");
            });
        // A countdown of redirects: /hop/2 leads to /hop/1, then to /hop/0, which answers with a
        // one-row table. The redirect that leads here from the table path counts as one more.
        svr_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int n = std::stoi(req.matches[1]);
            if (n > 0) res.set_redirect("/hop/" + std::to_string(n - 1));
            else res.set_content("rank=7&name=HOP", "text/plain");
        });
        // The port is known as soon as the constructor returns, so base() can be used while the
        // fixture's next members are being built.
        port_ = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
    }
    // The thread runs on svr_ and its handlers use the mutex and the log, so it must be joined
    // before those members are destroyed.
    ~LiveServer() {
        svr_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

    // Called from the test's thread while server threads may be reading, hence the lock. Leaving
    // out the answer clears the previous one.
    void setTable(std::string mode, std::string answer = "") {
        std::lock_guard<std::mutex> lock(m_);
        mode_ = std::move(mode);
        tableAnswer_ = std::move(answer);
    }
    void setSum(std::string answer) {
        std::lock_guard<std::mutex> lock(m_);
        sumAnswer_ = std::move(answer);
    }
    // Returns a copy taken under the lock, so a test can sort or walk it while further requests
    // are being logged.
    std::vector<std::pair<std::string, std::string>> seen() {
        std::lock_guard<std::mutex> lock(m_);
        return seen_;
    }

private:
    void table(httplib::Response& res) {
        std::string mode, answer;
        {
            // The settings are copied and the lock released before answering, so the slow mode's
            // sleep blocks neither setTable nor the log.
            std::lock_guard<std::mutex> lock(m_);
            mode = mode_;
            answer = tableAnswer_;
        }
        if (mode == "500") {
            res.status = 500;
            // The body would parse as a table, so only the status can make this read fail.
            res.set_content("rank=1", "text/plain");
        } else if (mode == "slow") {
            // Longer than both the 300 ms total timeout and the 700 ms bound that the tests set
            // against it.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the far end being slow
            res.set_content(answer, "text/plain");
        } else if (mode == "big") {
            // One byte more than the standard body limit of 64 * 1024.
            res.set_content(std::string(64 * 1024 + 1, '7'), "text/plain");
        } else if (mode == "hops3") {
            // Three redirects in all: to /hop/2, /hop/1 and /hop/0. That is exactly the standard
            // limit, and hops4 is one beyond it.
            res.set_redirect("/hop/2");
        } else if (mode == "hops4") {
            res.set_redirect("/hop/3");
        } else if (mode == "file") {
            res.set_redirect("file:///etc/hostname");
        } else {
            res.set_content(answer, "text/plain");
        }
    }
    std::string sumAnswer() {
        std::lock_guard<std::mutex> lock(m_);
        return sumAnswer_;
    }
    void note(std::string what, std::string body) {
        std::lock_guard<std::mutex> lock(m_);
        seen_.push_back({std::move(what), std::move(body)});
    }

    httplib::Server svr_;
    std::thread thread_;
    int port_ = -1;
    std::mutex m_;
    // "answer" matches none of the named modes, so it takes the last branch of table() and sends
    // tableAnswer_ as it is.
    std::string mode_ = "answer", tableAnswer_, sumAnswer_ = "countdata=0";
    std::vector<std::pair<std::string, std::string>> seen_;
};

// Lets real time pass for the transfers while the runtime delivers what they hand over; bounded.
bool pump(Game& g, WebRequests& web, const std::function<bool()>& done, int maxMs = 5000) {
    // The bound is in real time, because the virtual clock moves only when the loop runs it. The
    // condition is tested before the deadline, so an outcome that arrives in the last round still
    // counts.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        web.waitForOutcome(20);
        // A finished transfer reaches its callback only when the runtime runs; waiting alone would
        // never make done() true.
        g.rt->runFor(1);
    }
    return true;
}

// The order of the members matters: setting needs the server's address and web needs the game's
// runtime. TearDown ends the request set first, while the runtime and the server are both still
// there.
struct Exchange : ::testing::Test {
    LiveServer server;
    wbtest::ScoreServerSetting setting{server.base()};
    Game g{7, false};
    std::unique_ptr<WebRequests> web = std::make_unique<WebRequests>(*g.rt, makeCurlTransport());
    // Only the pointer's lifetime matters, not the number: a read delivers as long as its owner is
    // alive.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    void TearDown() override { web.reset(); }
};

// Rows count from 1, entries from 0. The digits are compared as text, so leading zeros stay
// visible.
std::string row(const GlobalTable& t, int r) {
    auto& e = t.entries[static_cast<size_t>(r - 1)];
    return e.present ? e.digits : "-";
}

}  // namespace

TEST_F(Exchange, TheTableAndTheSumComeFromTheServerLaterOnTheRuntimesThread) {
    // Fields are taken by position, total then name, whatever their keys are. Eight totals and
    // seven names make the 15 fields expected below, as the last row has no name.
    server.setTable("answer", "rank1=1234&name1=AAA&rank2=987&name2=BBB&rank3=55&name3=CCC&rank4=4&name4=D&rank5=3&n=E"
                              "&rank6=2&n=F&rank7=1&n=G&rank8=0");
    server.setSum("countdata=98765&other=1");
    std::optional<GlobalTable> table;
    std::optional<int32_t> sum;
    readGlobalTable(*g.rt, owner, [&](const GlobalTable& t) { table = t; }, [] { ADD_FAILURE() << "table failed"; });
    readGlobalSum(*g.rt, owner, [&](int32_t s) { sum = s; }, [] { ADD_FAILURE() << "sum failed"; });
    EXPECT_FALSE(table || sum) << "never inside the call";
    // One wait for each of the two requests. Both outcomes may be in by now, but the runtime has
    // not run, so neither callback may have fired.
    web->waitForOutcome(2000);
    web->waitForOutcome(2000);
    EXPECT_FALSE(table || sum) << "only on the runtime's thread, between its events";
    ASSERT_TRUE(pump(g, *web, [&] { return table && sum; }));
    EXPECT_EQ(row(*table, 1), "1234");
    EXPECT_EQ(row(*table, 3), "55");
    EXPECT_EQ(row(*table, 8), "0");
    EXPECT_EQ(table->fields, 15);
    EXPECT_TRUE(table->lists(987));
    EXPECT_FALSE(table->lists(988));
    EXPECT_EQ(*sum, 98765);
}

TEST_F(Exchange, EverySumRequestCarriesItsOwnCacheBuster) {
    // The scripted values give 0, 999 and 500 in turn: each is scaled to a thousand and cut to a
    // whole number.
    g.rt->random().script({0.0, 0.99999, 0.5});
    int done = 0;
    // Success and failure both count, so a failed read ends the wait too and shows up in the
    // comparison of requests.
    for (int i = 0; i < 3; ++i) readGlobalSum(*g.rt, owner, [&](int32_t) { ++done; }, [&] { ++done; });
    ASSERT_TRUE(pump(g, *web, [&] { return done == 3; }));
    std::vector<std::string> asked;
    for (auto& [what, body] : server.seen()) asked.push_back(what);
    // The three transfers run independently and may arrive in any order. Sorting as text gives ?0,
    // ?500, ?999.
    std::sort(asked.begin(), asked.end());
    std::string sum = scoreServer::kSumPath;
    EXPECT_EQ(asked, (std::vector<std::string>{"GET " + sum + "?0", "GET " + sum + "?500", "GET " + sum + "?999"}));
    for (double r : {0.0, 0.0004, 0.5, 0.9999999}) {
        EXPECT_GE(cacheBuster(r), 0);
        EXPECT_LE(cacheBuster(r), 999);
    }
}

TEST_F(Exchange, ASubmissionAndAReportReachTheServerAsEncodedForms) {
    whiskerbopScoreCGI(*g.rt).query("PLAYER & Co/\xC3\xA9=1", 321);
    whiskerbopGlobalTotalScoreCGI(*g.rt).query(370);
    ASSERT_TRUE(pump(g, *web, [&] { return server.seen().size() == 2; }));
    auto seen = server.seen();
    // The two posts may arrive in either order; after sorting, the sum path comes first.
    std::sort(seen.begin(), seen.end());
    const std::string form = " application/x-www-form-urlencoded";
    EXPECT_EQ(seen[0].first, std::string("POST ") + scoreServer::kSumPath + form);
    EXPECT_EQ(seen[0].second, "total=370");
    EXPECT_EQ(seen[1].first, std::string("POST ") + scoreServer::kTablePath + form);
    // Unencoded, the & and = in the name would split it into further fields. The accented letter
    // is sent as its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(seen[1].second, "name=PLAYER%20%26%20Co%2F%C3%A9%3D1&score=321");
}

TEST_F(Exchange, UntrustedAnswersAndBrokenTransfersAreInputOutputErrors) {
    const WebLimits standard;
    EXPECT_EQ(standard.connectTimeoutMs, 5000);
    EXPECT_EQ(standard.totalTimeoutMs, 10000);
    EXPECT_EQ(standard.maxBodyBytes, 64u * 1024);
    EXPECT_EQ(standard.maxRedirects, 3);
    // Only the total time is shortened, so the body and redirect cases still run against the
    // standard limits.
    WebLimits quick = web->limits();
    quick.totalTimeoutMs = 300;
    web->setLimits(quick);
    struct Case {
        const char* mode;
        bool loads;
        std::string row1;
    } cases[] = {
        {"500", false, ""},       {"slow", false, ""},       {"big", false, ""},     {"hops3", true, "7"},
        {"hops4", false, ""},     {"file", false, ""},       {"answer", true, "42"},
    };
    for (auto& k : cases) {
        // Each mode gets the same answer, so 42 in row 1 proves a direct answer, while 7 proves
        // that the redirects were followed to the end.
        server.setTable(k.mode, "rank=42");
        bool failed = false;
        std::optional<GlobalTable> table;
        readGlobalTable(*g.rt, owner, [&](const GlobalTable& t) { table = t; }, [&] { failed = true; });
        ASSERT_TRUE(pump(g, *web, [&] { return failed || table; })) << k.mode;
        // Together with the next check this demands exactly one of the two callbacks, never both.
        EXPECT_EQ(table.has_value(), k.loads) << k.mode;
        EXPECT_EQ(failed, !k.loads) << k.mode;
        if (table) {
            EXPECT_EQ(row(*table, 1), k.row1) << k.mode;
            EXPECT_EQ(row(*table, 2), "-") << k.mode << ": a short answer lists only what it holds";
        }
    }
}

// The answers as the server sends them, through the reads: non-digit and five-digit rows, and a
// sum that is missing, not a number, negative or too large.
TEST_F(Exchange, TheReadsTrustNothingInTheAnswers) {
    // Row 1 is blank because of the letter, row 2 is capped at four digits, row 3 loses the
    // whitespace around it, row 4 has an empty value and row 5 is past the end of the answer.
    server.setTable("answer", "rank=12a&n=A&rank=12345&n=B&rank= 42\r\n&n=C&rank=&n=D");
    std::optional<GlobalTable> table;
    readGlobalTable(*g.rt, owner, [&](const GlobalTable& t) { table = t; }, [] { ADD_FAILURE() << "table failed"; });
    ASSERT_TRUE(pump(g, *web, [&] { return table.has_value(); }));
    EXPECT_EQ((std::vector<std::string>{row(*table, 1), row(*table, 2), row(*table, 3), row(*table, 4), row(*table, 5)}),
              (std::vector<std::string>{"-", "9999", "42", "-", "-"}));
    EXPECT_TRUE(table->lists(42));
    EXPECT_FALSE(table->lists(12)) << "a row that is not a number takes no part in the already-listed test";

    struct Case {
        const char* answer;
        int32_t sum;
    } cases[] = {{"other=5", 0}, {"countdata=abc", 0}, {"countdata=-5", 0}, {"countdata=12345678901", 2147483647}};
    // An unusable sum still counts as a successful read, with the value 0; a number too large for
    // int32_t becomes its maximum.
    for (auto& k : cases) {
        server.setSum(k.answer);
        std::optional<int32_t> sum;
        readGlobalSum(*g.rt, owner, [&](int32_t v) { sum = v; }, [] { ADD_FAILURE() << "sum failed"; });
        ASSERT_TRUE(pump(g, *web, [&] { return sum.has_value(); })) << k.answer;
        EXPECT_EQ(*sum, k.sum) << k.answer;
    }
}

TEST_F(Exchange, AReadWhoseOwnerHasGoneDeliversNothing) {
    server.setTable("answer", "rank=1");
    int delivered = 0;
    readGlobalTable(*g.rt, owner, [&](const GlobalTable&) { ++delivered; }, [&] { ++delivered; });
    readGlobalSum(*g.rt, owner, [&](int32_t) { ++delivered; }, [&] { ++delivered; });
    // Drops the last reference while both requests are under way. Their outcomes still arrive and
    // are counted off, but neither the success nor the failure callback runs.
    owner.reset();
    web->waitForOutcome(2000);
    web->waitForOutcome(2000);
    g.rt->runFor(100);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(web->inFlight(), 0);
}

TEST_F(Exchange, AnEndedRequestSetDeliversNothingAndStopsItsTransfers) {
    server.setTable("slow", "rank=1");
    int delivered = 0;
    readGlobalTable(*g.rt, owner, [&](const GlobalTable&) { ++delivered; }, [&] { ++delivered; });
    auto started = std::chrono::steady_clock::now();
    // Ending the set must cut the transfer short: waiting for the server's answer would take at
    // least 800 ms.
    web.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(700)) << "the transfer stops early";
    g.rt->runFor(100);
    EXPECT_EQ(delivered, 0);
    // With no request set on the runtime, a read fails, later.
    bool failed = false;
    // The owner is still alive here, so the failure is delivered, but only once the runtime runs.
    readGlobalTable(*g.rt, owner, [&](const GlobalTable&) {}, [&] { failed = true; });
    EXPECT_FALSE(failed);
    g.rt->runFor(1);
    EXPECT_TRUE(failed);
}

// A redirect may lead from http to https, never from https back to plain http.
TEST(ScoreServerRedirects, AnHttpsRequestStaysOnHttps) {
    EXPECT_STREQ(redirectProtocols("https://scores.example/whiskerbop"), "https");
    // The scheme is recognised whatever its case, so capitals cannot open the way to plain http.
    EXPECT_STREQ(redirectProtocols("HTTPS://scores.example/"), "https");
    EXPECT_STREQ(redirectProtocols("http://scores.example/"), "http,https");
}

TEST(ScoreServerSetting, WithNoBaseAddressEveryReadFailsAtOnceButLater) {
    wbtest::ScoreServerSetting none("");
    Game g(7, false);
    // This transport would answer 200 to anything and note it, so an empty list proves that no
    // request got as far as being sent.
    auto transport = std::make_shared<wbtest::RecordingTransport>();
    WebRequests web(*g.rt, transport);
    auto owner = std::make_shared<int>(0);
    int failed = 0;
    readGlobalTable(*g.rt, owner, [](const GlobalTable&) { ADD_FAILURE(); }, [&] { ++failed; });
    readGlobalSum(*g.rt, owner, [](int32_t) { ADD_FAILURE(); }, [&] { ++failed; });
    // The two submissions take no callbacks, so only the transport's list can show what became of
    // them.
    whiskerbopGlobalTotalScoreCGI(*g.rt).query(5);
    whiskerbopScoreCGI(*g.rt).query("PLAYER", 5);
    EXPECT_EQ(failed, 0) << "not inside the call";
    g.rt->runFor(1);
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(transport->requests().empty()) << "nothing is sent anywhere";
}

TEST(ScoreServerAnswers, TheTableParserReadsOnlyWhatIsThere) {
    // Shown digits and listed totals can differ: 12345 shows as 9999 but is listed as 12345, and
    // 0042 keeps its zeros but is listed as 42. A field without a value still takes its place, so
    // in "novalue&x&=5" the 5 lands in row 2.
    struct Case {
        const char* answer;
        std::vector<std::string> rows;  // rows 1..8, "-" blank
        std::vector<int> listed;
    } cases[] = {
        {"rank=1234&name=AAA&rank=99", {"1234", "99", "-", "-", "-", "-", "-", "-"}, {1234, 99}},
        {"a=12a&b=x&c=&d=y&e= 42\r\n", {"-", "-", "42", "-", "-", "-", "-", "-"}, {42}},
        {"a=12345&b=x&c=0042", {"9999", "0042", "-", "-", "-", "-", "-", "-"}, {12345, 42}},
        {"a=99999999999", {"9999", "-", "-", "-", "-", "-", "-", "-"}, {2147483647}},
        {"rank=77=extra&x", {"77", "-", "-", "-", "-", "-", "-", "-"}, {77}},
        {"", {"-", "-", "-", "-", "-", "-", "-", "-"}, {}},
        {"novalue&x&=5", {"-", "5", "-", "-", "-", "-", "-", "-"}, {5}},
        {"a=-5&b&c=+5&d&e=1.5", {"-", "-", "-", "-", "-", "-", "-", "-"}, {}},
    };
    for (auto& k : cases) {
        GlobalTable t = parseGlobalTable(k.answer);
        std::vector<std::string> rows;
        for (int r = 1; r <= 8; ++r) rows.push_back(row(t, r));
        EXPECT_EQ(rows, k.rows) << k.answer;
        for (int v : k.listed) EXPECT_TRUE(t.lists(v)) << k.answer << " lists " << v;
    }
    // Total 0 is a real entry, so a blank row must not be mistaken for one.
    EXPECT_FALSE(parseGlobalTable("a=x&b&c=&d").lists(0)) << "a blank row takes no part in the already-listed test";
    EXPECT_TRUE(parseGlobalTable("a=0").lists(0));
}

TEST(ScoreServerAnswers, TheSumIsStrictDecimalWithinTheSignedRange) {
    // Unlike a table row, the sum accepts a plus sign and a fraction, which is cut off: 12.7 gives
    // 12, but 12.x gives 0. Keys and values are both percent-decoded, so %31%32 reads as 12 and
    // count%64ata as countdata.
    struct Case {
        const char* answer;
        int32_t sum;
    } cases[] = {
        {"countdata=98765", 98765}, {"x=1&countdata=42\r\n", 42}, {"other=5", 0},          {"countdata=abc", 0},
        {"countdata=-5", 0},        {"countdata=12345678901", 2147483647},                   {"countdata=12.7", 12},
        {"countdata=+7", 7},        {"countdata=1e5", 0},    {"countdata=%31%32", 12},     {"countdata", 0},
        {"countdata=", 0},          {"countdata=12.x", 0},   {"", 0},                      {"count%64ata=3", 3},
    };
    for (auto& k : cases) EXPECT_EQ(parseGlobalSum(k.answer), k.sum) << k.answer;
}
