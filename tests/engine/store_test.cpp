// The persistent store: integers under text keys, shared by name, saved after each event of the
// runtime in one atomic replacement; a bad file is kept aside and the store starts empty, an
// unreadable one is left alone; one copy of the game holds a data directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/store.h"
#include "support/memory_store_file.h"
#include "test_support.h"

using namespace wbtest;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct Stores : ::testing::Test, Fixture {
    TempDir dir;
    void SetUp() override { rt->setStoreDirectory(dir.str()); }
    fs::path file(const std::string& name) const { return dir.path / (name + ".json"); }
    // A second runtime on the same directory, as after a restart of the game.
    std::unique_ptr<wb::Runtime> restart() {
        auto r = std::make_unique<wb::Runtime>(lib, std::make_unique<wb::NullMixer>());
        r->trace().setEcho(false);
        r->setStoreDirectory(dir.str());
        return r;
    }
};

TEST_F(Stores, EveryHandleOfOneNameSeesTheSameValues) {
    auto a = rt->store("MyData");
    auto b = rt->store("MyData");
    auto other = rt->store("Other");
    EXPECT_EQ(a->get("never set"), 0);
    a->set("k", 5);
    EXPECT_EQ(b->get("k"), 5);
    EXPECT_EQ(other->get("k"), 0);
    b->clear();
    EXPECT_EQ(a->get("k"), 0);
    EXPECT_FALSE(a->has("k"));
}

TEST_F(Stores, WhatAnEventChangesIsOnDiskOnceItEndsWithoutASave) {
    auto s = rt->store("MyData");
    rt->post([&] {
        s->set("BestScore", 120);
        s->set("cosplayNum", 3);
    });
    rt->runFor(0);
    {
        auto again = restart();
        auto t = again->store("MyData");
        EXPECT_EQ(t->get("BestScore"), 120);
        EXPECT_EQ(t->get("cosplayNum"), 3);
    }
    auto j = nlohmann::json::parse(readAll(file("MyData")));
    EXPECT_EQ(j["BestScore"], 120);
    s->set("BestScore", 7);  // outside any event (a press from the platform): saved before the next one
    rt->runFor(0);
    EXPECT_EQ(nlohmann::json::parse(readAll(file("MyData")))["BestScore"], 7);
    s->clear();
    rt->runFor(0);
    EXPECT_EQ(restart()->store("MyData")->get("BestScore"), 0);
    EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{"MyData.json"}));  // no temporary file left
}

// Whatever one event changes lands in one replacement: a frame event, a timer tick or posted
// work; two events make two. An event that breaks off with an exception leaves nothing.
TEST(StoreEvents, EachEventIsOneReplacementAndABrokenOneLeavesNothing) {
    Fixture f;
    auto disk = std::make_shared<MemoryDisk>();
    f.rt->setStoreFiles([disk](const std::string&) { return std::make_unique<MemoryStoreFile>(disk); });
    auto s = f.rt->store("MyData");
    f.rt->post([&] {
        for (int i = 1; i <= 11; ++i) s->set("k" + std::to_string(i), i);
    });
    f.rt->runFor(0);
    EXPECT_EQ(disk->replaces, 1);
    EXPECT_EQ(nlohmann::json::parse(disk->text).size(), 11u);
    f.rt->post([&] { s->set("k1", 100); });
    f.rt->post([&] { s->set("k2", 200); });
    f.rt->post([&] { s->set("k2", 200); });  // no change, no write
    f.rt->runFor(0);
    EXPECT_EQ(disk->replaces, 3);

    f.rt->post([&] {
        s->set("k1", -1);
        throw std::runtime_error("a script failed");
    });
    EXPECT_THROW(f.rt->runFor(0), std::runtime_error);
    EXPECT_EQ(s->get("k1"), 100) << "the broken event's change is dropped";
    EXPECT_EQ(disk->replaces, 3);
    EXPECT_EQ(nlohmann::json::parse(disk->text)["k1"], 100);
}

// A replacement that fails leaves the last saved contents, is reported once, and is tried again
// with the next change; the game goes on with its values in memory.
TEST(StoreEvents, AFailedSaveKeepsTheOldFileIsReportedOnceAndIsTriedAgain) {
    Fixture f;
    auto disk = std::make_shared<MemoryDisk>();
    disk->writesBeforeFailure = 1;
    f.rt->setStoreFiles([disk](const std::string&) { return std::make_unique<MemoryStoreFile>(disk); });
    auto s = f.rt->store("MyData");
    s->set("a", 1);
    f.rt->runFor(0);
    s->set("a", 2);
    f.rt->runFor(100);
    s->set("b", 3);
    f.rt->runFor(100);
    EXPECT_EQ(disk->replaces, 3) << "tried once a change, not at every event";
    EXPECT_EQ(nlohmann::json::parse(disk->text), nlohmann::json::parse(R"({"a": 1})"));
    EXPECT_EQ(s->get("a"), 2);
    EXPECT_TRUE(s->unsaved());
    int reports = 0;
    for (auto& l : f.rt->trace().lines())
        if (l.find("could not be saved") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    disk->writesBeforeFailure = -1;
    s->set("c", 4);
    f.rt->runFor(0);
    EXPECT_EQ(nlohmann::json::parse(disk->text), nlohmann::json::parse(R"({"a": 2, "b": 3, "c": 4})"));
}

// A store that exists but cannot be read is not taken for a corrupt one: reported, left exactly
// as it is (not moved aside, never written over), and the game runs on in memory.
TEST(StoreEvents, AnUnreadableStoreIsReportedAndLeftAlone) {
    Fixture f;
    auto disk = std::make_shared<MemoryDisk>();
    disk->exists = true;
    disk->text = R"({"BestScore": 5000})";
    disk->unreadable = true;
    f.rt->setStoreFiles([disk](const std::string&) { return std::make_unique<MemoryStoreFile>(disk); });
    auto s = f.rt->store("MyData");
    EXPECT_FALSE(s->writable());
    s->set("BestScore", 10);
    f.rt->runFor(100);
    EXPECT_EQ(s->get("BestScore"), 10);
    EXPECT_EQ(disk->replaces, 0);
    EXPECT_EQ(disk->asides, 0);
    EXPECT_EQ(disk->text, R"({"BestScore": 5000})");
    EXPECT_TRUE(f.rt->trace().contains("cannot be read"));

    // On disk: a directory where the file should be.
    TempDir d;
    fs::create_directories(d.path / "MyData.json" / "inside");
    Fixture g;
    g.rt->setStoreDirectory(d.str());
    auto t = g.rt->store("MyData");
    t->set("x", 1);
    g.rt->runFor(0);
    EXPECT_FALSE(t->writable());
    EXPECT_TRUE(fs::is_directory(d.path / "MyData.json" / "inside"));
    EXPECT_EQ(filesIn(d.path), (std::vector<std::string>{"MyData.json"}));
}

// Declared keys are brought into their ranges wherever they are read and written; a key the
// store does not declare is not kept from its file (a store that declares none keeps them all).
TEST(StoreEvents, DeclaredKeysStayInTheirRanges) {
    wb::declareStoreKeys("Ranged", {{"switch", wb::KeyRange::onOff()}, {"level", {0, 16}}, {"count", {0, INT_MAX}}});
    auto disk = std::make_shared<MemoryDisk>();
    disk->exists = true;
    disk->text = R"({"switch": -7, "level": 99, "count": -2147483648, "free": -5})";
    Fixture f;
    f.rt->setStoreFiles([disk](const std::string&) { return std::make_unique<MemoryStoreFile>(disk); });
    auto s = f.rt->store("Ranged");
    EXPECT_EQ(s->get("switch"), 1) << "a switch is on for anything but 0";
    EXPECT_EQ(s->get("level"), 16);
    EXPECT_EQ(s->get("count"), 0);
    EXPECT_FALSE(s->has("free"));
    EXPECT_EQ(f.rt->store("Undeclared")->get("free"), -5) << "no range of its own: the int range";
    s->set("switch", 0);
    s->set("level", -2);
    s->set("count", int64_t{1} << 40);
    EXPECT_EQ(s->get("switch"), 0);
    EXPECT_EQ(s->get("level"), 0);
    EXPECT_EQ(s->get("count"), INT_MAX);
}

// Two copies of the game on one data directory: the second is refused, plainly; once the first
// has gone the directory can be taken again.
TEST_F(Stores, OneCopyOfTheGameHoldsADataDirectory) {
    auto log = [](const std::string&) {};
    auto first = std::make_unique<wb::DataDirectoryLock>(dir.str(), log);
    EXPECT_TRUE(first->held());
    try {
        wb::DataDirectoryLock second(dir.str(), log);
        ADD_FAILURE() << "a second copy got the lock";
    } catch (const wb::DataDirectoryInUse& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("already running"), std::string::npos) << m;
        EXPECT_NE(m.find(dir.str()), std::string::npos) << m;
    }
    first.reset();
    wb::DataDirectoryLock again(dir.str(), log);
    EXPECT_TRUE(again.held());
}

TEST_F(Stores, TheDataDirectoryComesFromTheEnvironment) {
    const char* old = std::getenv("WHISKERBOP_DATA_DIR");
    std::string saved = old ? old : "";
    ::setenv("WHISKERBOP_DATA_DIR", dir.str().c_str(), 1);
    EXPECT_EQ(wb::defaultStoreDirectory(), dir.str());
    if (old) ::setenv("WHISKERBOP_DATA_DIR", saved.c_str(), 1);
    else ::unsetenv("WHISKERBOP_DATA_DIR");
}

TEST_F(Stores, WithoutADirectoryTheStoreLivesInMemory) {
    Fixture g;
    auto s = g.rt->store("MyData");
    s->set("a", 1);
    EXPECT_EQ(s->get("a"), 1);
    EXPECT_EQ(s->path(), "");
}

struct BadFile {
    const char* name;
    std::string content;
};

// A file that cannot be read as a store is kept aside under a new name, reported once, and
// the store starts empty; the next change writes a good file.
TEST_F(Stores, ABadFileIsKeptAsideReportedOnceAndTheStoreStartsEmpty) {
    const BadFile cases[] = {
        {"not JSON", "this is not a store"},
        {"cut off", "{\"BestScore\": 12"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        {"binary junk", std::string("\x00\xff\xfe{", 4)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        writeAll(d.path / "MyData.json", c.content);
        Fixture g;
        g.rt->setStoreDirectory(d.str());
        auto s = g.rt->store("MyData");
        EXPECT_EQ(s->get("BestScore"), 0);
        EXPECT_TRUE(s->values().empty());
        int reports = 0;
        for (auto& l : g.rt->trace().lines())
            if (l.find("MyData") != std::string::npos) ++reports;
        EXPECT_EQ(reports, 1);
        auto files = filesIn(d.path);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_NE(files[0], "MyData.json");
        EXPECT_EQ(readAll(d.path / files[0]), c.content);  // kept as it was
        s->set("BestScore", 4);
        g.rt->store("MyData")->set("x", 1);
        g.rt->runFor(0);
        EXPECT_EQ(nlohmann::json::parse(readAll(d.path / "MyData.json"))["BestScore"], 4);
    }
}

TEST_F(Stores, EachBadFileKeptAsideGetsANameOfItsOwn) {
    for (int i = 0; i < 3; ++i) {
        writeAll(file("MyData"), "bad " + std::to_string(i));
        restart()->store("MyData");
    }
    auto files = filesIn(dir.path);
    EXPECT_EQ(files.size(), 3u);
    std::set<std::string> contents;
    for (auto& f : files) contents.insert(readAll(dir.path / f));
    EXPECT_EQ(contents, (std::set<std::string>{"bad 0", "bad 1", "bad 2"}));
}

TEST_F(Stores, ValuesOutOfTheIntRangeAreClampedOnRead) {
    writeAll(file("Loose"), R"({"big": 5000000000, "small": -5000000000, "huge": 1e300, "tiny": -1e300,
                                 "unsigned": 18446744073709551615, "fraction": 2.75, "text": "7", "ok": 42})");
    auto s = restart()->store("Loose");  // a store that declares no keys keeps every key it reads
    EXPECT_EQ(s->get("big"), INT_MAX);
    EXPECT_EQ(s->get("small"), INT_MIN);
    EXPECT_EQ(s->get("huge"), INT_MAX);
    EXPECT_EQ(s->get("tiny"), INT_MIN);
    EXPECT_EQ(s->get("unsigned"), INT_MAX);
    EXPECT_EQ(s->get("fraction"), 2);
    EXPECT_EQ(s->get("text"), 0);  // not a number: as if unset
    EXPECT_EQ(s->get("ok"), 42);
    s->set("set big", int64_t{1} << 40);
    EXPECT_EQ(s->get("set big"), INT_MAX);
}

// The directory cannot be made (a file stands in its way): the game goes on in memory and the
// failure is reported once.
TEST_F(Stores, AStoreThatCannotBeWrittenNeverCrashesTheGame) {
    writeAll(dir.path / "blocker", "a file, not a directory");
    rt->setStoreDirectory((dir.path / "blocker" / "data").string());
    auto s = rt->store("MyData");
    s->set("a", 1);
    rt->runFor(0);
    s->set("b", 2);
    rt->runFor(0);
    EXPECT_EQ(s->get("a"), 1);
    EXPECT_EQ(s->get("b"), 2);
    int reports = 0;
    for (auto& l : rt->trace().lines())
        if (l.find("MyData") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(Stores, AStoreFileInADirectoryThatDoesNotExistYetIsMade) {
    rt->setStoreDirectory((dir.path / "a" / "b").string());
    rt->store("MyData")->set("k", 9);
    rt->runFor(0);
    EXPECT_EQ(nlohmann::json::parse(readAll(dir.path / "a" / "b" / "MyData.json"))["k"], 9);
}

// A file's reading never waits: run in a child process that an alarm ends, so that a read that
// hangs fails this test at once instead of holding the suite.
bool readsWithoutWaiting(const fs::path& p) {
    pid_t child = ::fork();
    if (child == 0) {
        ::alarm(2);
        std::string text, why;
        wb::diskStoreFile(p.string())->read(text, why);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int linesNaming(const wb::Trace& t, const std::string& part) {
    int n = 0;
    for (auto& l : t.lines())
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

struct HostileStore {
    const char* name;
    std::function<void(const fs::path& dir)> make;  // what stands in the data directory
    int bestScore;           // as the store reads it
    bool writable;
    const char* report;      // what the one report of the store says ("" for none)
    std::function<void(const fs::path& dir)> after;  // the directory after two saves of changes
};

// What a player, a tool or a crash can leave where the store's file should be. Every store is
// opened as the game opens it (under the data directory's lock), changed and saved twice.
TEST(StoreFiles, WhatStandsInPlaceOfTheFileIsReadSavedOrLeftAsItShould) {
    const std::string best7 = R"({"BestScore": 7})";
    auto saved9 = [](const fs::path& file) {
        auto j = nlohmann::json::parse(readAll(file));
        EXPECT_EQ(j, nlohmann::json::parse(R"({"BestScore": 9, "TotalScore": 3})")) << file;
    };
    auto pipeLeftAlone = [](const fs::path& dir, const fs::path& pipe) {
        struct stat st {};
        ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_TRUE(fs::is_fifo(dir / "MyData.json"));
    };
    const std::string longNumber(100000, '7');
    const std::string oversized = R"({"BestScore": 7, "pad": ")" + std::string(wb::kMostStoreBytes, ' ') + "\"}";
    const HostileStore cases[] = {
        {"a pipe", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "MyData.json").c_str(), 0644), 0); },
         0, false, "not a plain file",
         [&](const fs::path& d) {
             pipeLeftAlone(d, d / "MyData.json");
             EXPECT_EQ(filesIn(d), (std::vector<std::string>{".lock", "MyData.json"}));
         }},
        {"a link to a pipe",
         [](const fs::path& d) {
             ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", d / "MyData.json");
         },
         0, false, "not a plain file",
         [&](const fs::path& d) {
             pipeLeftAlone(d, d / "pipe");
             EXPECT_TRUE(fs::is_symlink(d / "MyData.json"));
         }},
        {"a link to a store in another folder",
         [&](const fs::path& d) {
             fs::create_directories(d / "synced");
             writeAll(d / "synced" / "Real.json", best7);
             fs::create_symlink("synced/Real.json", d / "MyData.json");
         },
         7, true, "",
         [&](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "MyData.json")) << "the link stays a link";
             saved9(d / "synced" / "Real.json");
             EXPECT_EQ(filesIn(d / "synced"), (std::vector<std::string>{"Real.json"}));
         }},
        {"a link to a damaged store",
         [&](const fs::path& d) {
             fs::create_directories(d / "synced");
             writeAll(d / "synced" / "Real.json", "{\"BestScore\": 7");
             fs::create_symlink("synced/Real.json", d / "MyData.json");
         },
         0, true, "could not be read",
         [&](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "MyData.json")) << "the link stays a link";
             saved9(d / "synced" / "Real.json");
             auto files = filesIn(d / "synced");
             ASSERT_EQ(files.size(), 2u);
             EXPECT_EQ(readAll(d / "synced" / files[1]), "{\"BestScore\": 7") << "kept aside beside it";
         }},
        {"a chain of links, the last one leading nowhere yet",
         [&](const fs::path& d) {
             fs::create_directories(d / "synced");
             fs::create_symlink(d / "synced" / "Next.json", d / "Hop.json");  // absolute
             fs::create_symlink("Hop.json", d / "MyData.json");
         },
         0, true, "",
         [&](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "MyData.json"));
             EXPECT_TRUE(fs::is_symlink(d / "Hop.json"));
             saved9(d / "synced" / "Next.json");
         }},
        {"a file its owner made read-only",
         [&](const fs::path& d) {
             writeAll(d / "MyData.json", best7);
             fs::permissions(d / "MyData.json", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         7, false, "read-only",
         [&](const fs::path& d) {
             EXPECT_EQ(readAll(d / "MyData.json"), best7);
             EXPECT_EQ(fs::status(d / "MyData.json").permissions() & fs::perms::all,
                       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             EXPECT_EQ(filesIn(d), (std::vector<std::string>{".lock", "MyData.json"}));
         }},
        {"a file over the size a store may hold",
         [&](const fs::path& d) { writeAll(d / "MyData.json", oversized); },
         0, false, "more than",
         [&](const fs::path& d) {
             EXPECT_TRUE(readAll(d / "MyData.json") == oversized) << "kept untouched";
             EXPECT_EQ(filesIn(d), (std::vector<std::string>{".lock", "MyData.json"}));
         }},
        {"keys the game does not know",
         [&](const fs::path& d) {
             std::string text = R"({"BestScore": 7)";
             for (int i = 0; i < 1000; ++i) text += ", \"junk" + std::to_string(i) + "\": " + std::to_string(i);
             writeAll(d / "MyData.json", text + "}");
         },
         7, true, "",
         [&](const fs::path& d) { saved9(d / "MyData.json"); }},
        {"keys only the achievements board reads",
         [&](const fs::path& d) {
             writeAll(d / "MyData.json", R"({"BestScore": 7, "PlayTimes": 120, "GodPowerAttack": 1, "junk0": 1})");
         },
         7, true, "",
         [&](const fs::path& d) {
             EXPECT_EQ(nlohmann::json::parse(readAll(d / "MyData.json")),
                       nlohmann::json::parse(R"({"BestScore": 9, "TotalScore": 3, "PlayTimes": 120, "GodPowerAttack": 1})"))
                 << "the board's keys are kept";
         }},
        {"a number too long for the parser",
         [&](const fs::path& d) { writeAll(d / "MyData.json", R"({"BestScore": )" + longNumber + "}"); },
         0, true, "could not be read",
         [&](const fs::path& d) {
             saved9(d / "MyData.json");
             auto files = filesIn(d);
             ASSERT_EQ(files.size(), 3u);
             EXPECT_EQ(readAll(d / files[2]), R"({"BestScore": )" + longNumber + "}") << "kept aside whole";
         }},
        {"saves that a kill cut short",
         [&](const fs::path& d) {
             writeAll(d / "MyData.json", best7);
             for (const char* f : {"MyData.json.tmp-12345", "Other.json.tmp-7", "MyData.json.tmp-x", "notes.tmp-1"})
                 writeAll(d / f, "{");
         },
         7, true, "",
         [&](const fs::path& d) {
             saved9(d / "MyData.json");
             EXPECT_EQ(filesIn(d), (std::vector<std::string>{".lock", "MyData.json", "MyData.json.tmp-x", "notes.tmp-1"}))
                 << "only the temporary files of saves are removed";
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        c.make(d.path);
        if (!readsWithoutWaiting(d.path / "MyData.json")) {
            ADD_FAILURE() << "reading the store waits for ever";
            continue;
        }
        Fixture g;
        std::vector<std::string> lockLog;
        wb::DataDirectoryLock lock(d.str(), [&](const std::string& l) { lockLog.push_back(l); });
        g.rt->setStoreDirectory(d.str());
        auto s = g.rt->store("MyData");
        EXPECT_EQ(s->get("BestScore"), c.bestScore);
        EXPECT_EQ(s->writable(), c.writable);
        for (const char* junk : {"junk0", "junk999", "pad"}) EXPECT_FALSE(s->has(junk)) << junk;
        s->set("BestScore", 9);
        g.rt->runFor(0);
        s->set("TotalScore", 3);
        g.rt->runFor(0);
        EXPECT_EQ(s->get("BestScore"), 9) << "the game goes on with its values";
        EXPECT_FALSE(s->unsaved());
        const std::string report = c.report;
        EXPECT_EQ(linesNaming(g.rt->trace(), "MyData"), report.empty() ? 0 : 1);
        if (!report.empty()) EXPECT_TRUE(g.rt->trace().contains(report)) << joined(std::vector<std::string>(g.rt->trace().lines().begin(), g.rt->trace().lines().end()), "\n");
        for (auto& l : g.rt->trace().lines()) EXPECT_LT(l.size(), 600u) << "a line quotes a few bytes of the file at most";
        EXPECT_EQ(lockLog.size(), std::string(c.name) == "saves that a kill cut short" ? 1u : 0u) << joined(lockLog);
        c.after(d.path);
    }
}

// A rename that landed but whose directory could not be synced: the new values are in the file,
// and the report says so (once), not that the file keeps its old ones.
TEST(StoreEvents, ASaveWhoseLastingIsUnknownSaysWhatHappened) {
    Fixture f;
    auto disk = std::make_shared<MemoryDisk>();
    disk->syncFails = true;
    f.rt->setStoreFiles([disk](const std::string&) { return std::make_unique<MemoryStoreFile>(disk); });
    auto s = f.rt->store("MyData");
    s->set("BestScore", 1);
    f.rt->runFor(0);
    s->set("BestScore", 2);
    f.rt->runFor(0);
    EXPECT_FALSE(s->unsaved());
    EXPECT_EQ(nlohmann::json::parse(disk->text)["BestScore"], 2);
    EXPECT_EQ(linesNaming(f.rt->trace(), "MyData"), 1);
    EXPECT_TRUE(f.rt->trace().contains("holds the new values"));
    EXPECT_FALSE(f.rt->trace().contains("keeps its last saved values"));
}

}  // namespace
