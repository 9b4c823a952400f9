#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/native_side_texts.h"
#include "bridge/pell.h"
#include "bridge/status_records.h"
#include "engine/native_extension.h"
#include "engine/test_support.h"

using namespace wb;

namespace {

// "name(1, \"text\", bitmap 2x1)": a recorded call as one readable line.
std::string describe(const RecordingNativeSide::Call& c) {
    // Text arguments are quoted but not escaped, and a bitmap shows only its size, so two pictures
    // of equal size read the same here.
    std::string s = c.function + "(";
    for (size_t i = 0; i < c.args.size(); ++i) {
        if (i) s += ", ";
        if (auto* n = std::get_if<int32_t>(&c.args[i])) s += std::to_string(*n);
        else if (auto* t = std::get_if<std::string>(&c.args[i])) s += "\"" + *t + "\"";
        else if (auto* b = std::get_if<NativeBitmap>(&c.args[i]))
            s += "bitmap " + std::to_string(b->width) + "x" + std::to_string(b->height);
    }
    return s + ")";
}

// A runtime with the recording native side registered under the bridge's identifier, and a
// bridge that starts afresh.
class Bridge : public ::testing::Test {
protected:
    // The reset comes first so that no context or callback of an earlier test is left when this
    // test's native side is registered.
    void SetUp() override {
        PellCore::reset();
        ext = std::make_unique<NativeExtensions>(*f.rt);
        ext->add(PellCore::EXTENSION_ID(), fake);
    }
    // Runs before the members are destroyed, so the bridge lets go of its state while the fake and
    // the runtime still exist.
    void TearDown() override { PellCore::reset(); }
    // Plays a button press: "-1" is the positive button, "-2" the negative, "-3" the neutral one.
    // The callback runs at the next runFor, not inside this call.
    void answer(const std::string& level) { fake.send("ALERT_DIALOG_BTN_CLICKED", level); }

    // Members are destroyed in reverse order, so the extensions, built on the runtime and given
    // the fake, go before both. Keep this order.
    wbtest::Fixture f;
    RecordingNativeSide fake;
    std::unique_ptr<NativeExtensions> ext;
};

TEST_F(Bridge, EachOperationSendsItsNativeCallWithItsArgumentsInOrder) {
    PellCallback none = [](const std::string&) {};
    NativeBitmap picture{2, 1, {0xFF0000FFu, 0x00FF00FFu}};
    struct Case {
        std::function<void()> op;
        std::string sent;
    };
    // Each row pairs an operation with the exact line describe() must give. The rows also pin the
    // defaults: missing button labels are sent as empty text, horizontal() without numbers sends
    // 100, 0, 0, and list items are joined with "---," between them, so one item has no separator
    // and an empty list is empty text.
    const std::vector<Case> cases = {
        {[] { Pell::toast().longTime("hi"); }, R"(toast("hi", 1))"},
        {[] { Pell::toast().shortTime("hi"); }, R"(toast("hi", 0))"},
        {[] { Pell::displaySize(); }, R"(get_display_size())"},
        {[&] { Pell::alertDialog().oneButton("T", "M", "OK", none); }, R"(alert_dialog(1, "T", "M", "OK", "", ""))"},
        {[&] { Pell::alertDialog().twoButtons("", "Get More Apps?", "Yes", "No", none); },
         R"(alert_dialog(2, "", "Get More Apps?", "Yes", "No", ""))"},
        {[&] { Pell::alertDialog().threeButtons("", "Lantern Fox Shop", "US", "No, thanks", "JP", none); },
         R"(alert_dialog(3, "", "Lantern Fox Shop", "US", "No, thanks", "JP"))"},
        {[&] { Pell::batteryStatus().manage(none); }, R"(get_battery_status(0))"},
        {[] { Pell::batteryStatus().stop(); }, R"(get_battery_status(1))"},
        {[&] { PellCore::setStatusBarImage(picture); }, R"(set_titlebar_image(1, bitmap 2x1))"},
        {[] { Pell::clipBoard().setText("copied"); }, R"(clip_board(0, "copied"))"},
        {[] { Pell::clipBoard().getText(); }, R"(clip_board(1))"},
        {[] { Pell::clipBoard().hasText(); }, R"(clip_board(2))"},
        {[] { Pell::deviceStatus(); }, R"(get_device_status())"},
        {[] { Pell::progressDialog().spinner("T", "M"); }, R"(progress_dialog(1, 0, "T", "M"))"},
        {[] { Pell::progressDialog().horizontal("T", "M"); }, R"(progress_dialog(1, 1, "T", "M", 100, 0, 0))"},
        {[] { Pell::progressDialog().horizontal("T", "M", 50, 5, 9); }, R"(progress_dialog(1, 1, "T", "M", 50, 5, 9))"},
        {[] { Pell::progressDialog().setProgress(42); }, R"(progress_dialog(2, 42))"},
        {[] { Pell::progressDialog().dispose(); }, R"(progress_dialog(0))"},
        {[] { Pell::statusBarMessage("saved", 7); }, R"(statusbar_message("saved", 7))"},
        {[&] { Pell::listView().show({"a", "b"}, none); }, R"(list_view(0, 0, "a---,b"))"},
        {[&] { Pell::listView().show({"only"}, none); }, R"(list_view(0, 0, "only"))"},
        {[&] { Pell::listView().show({}, none); }, R"(list_view(0, 0, ""))"},
        {[] { Pell::listView().dispose(); }, R"(list_view(1))"},
    };
    for (auto& c : cases) {
        // Cleared before each operation so that calls[0] belongs to this row; the count is
        // asserted before it is indexed. The context is not reset between rows, which is what the
        // check of a single opening after the loop relies on.
        fake.calls.clear();
        c.op();
        ASSERT_EQ(fake.calls.size(), 1u) << c.sent;
        EXPECT_EQ(describe(fake.calls[0]), c.sent);
    }
    EXPECT_EQ(fake.opened, 1) << "every call shares the context made by the first";
}

TEST_F(Bridge, ResultsAreReadAsTheNativeSideGivesThem) {
    // The answer "720,1280" is split at the comma into x and y.
    fake.answer("get_display_size", "720,1280");
    Point size = Pell::displaySize();
    EXPECT_EQ(size.x, 720);
    EXPECT_EQ(size.y, 1280);

    // The status text is handed on unparsed, so even a piece that is no key and value, such as
    // "junk", comes through.
    fake.answer("get_device_status", "model:X,junk");
    EXPECT_EQ(Pell::deviceStatus(), "model:X,junk");
    fake.answer("clip_board", "some text");
    EXPECT_EQ(Pell::clipBoard().getText(), "some text");

    // Only the exact text "1" means that there is text. "11" and " 1" rule out a prefix match or a
    // trimmed comparison, and the last entry is a native side that gives no result at all.
    for (std::optional<std::string> a : {std::optional<std::string>("0"), std::optional<std::string>(""),
                                         std::optional<std::string>("11"), std::optional<std::string>(" 1"),
                                         std::optional<std::string>()}) {
        fake.answer("clip_board", a);
        EXPECT_FALSE(Pell::clipBoard().hasText()) << a.value_or("(nothing)");
    }
    fake.answer("clip_board", "1");
    EXPECT_TRUE(Pell::clipBoard().hasText());
}

TEST_F(Bridge, ButtonCountCountsTheNeutralLabelOnlyWithANegativeOne) {
    struct Case {
        std::string negative, neutral;
        int32_t count;
    };
    // The count is 1 for the positive button, 1 more for a negative label, and 1 more for a
    // neutral label only if the negative one is there. So a neutral "JP" alone still gives 1,
    // while "No" with "JP" gives 3.
    for (auto& c : std::vector<Case>{{"", "", 1}, {"No", "", 2}, {"", "JP", 1}, {"No", "JP", 3}}) {
        fake.calls.clear();
        Pell::alertDialog().threeButtons("", "M", "Yes", c.negative, c.neutral, nullptr);
        ASSERT_EQ(fake.calls.size(), 1u);
        EXPECT_EQ(intArg(fake.calls[0].args, 0), c.count) << "negative '" << c.negative << "' neutral '" << c.neutral << "'";
    }
    // The same rule holds through twoButtons: an empty negative label makes it a one-button
    // dialog.
    fake.calls.clear();
    Pell::alertDialog().twoButtons("", "M", "Yes", "", nullptr);
    EXPECT_EQ(intArg(fake.calls.at(0).args, 0), 1);
}

// The bridge has one slot for a dialog callback. Opening B replaces A's callback, the first answer
// empties the slot, and the "-2" behind it finds nobody.
TEST_F(Bridge, OnlyTheNewerOfTwoDialogsIsAnsweredAndOnlyOnce) {
    std::vector<std::string> first, second;
    Pell::alertDialog().twoButtons("", "A?", "Yes", "No", [&](const std::string& a) { first.push_back(a); });
    Pell::alertDialog().twoButtons("", "B?", "Yes", "No", [&](const std::string& a) { second.push_back(a); });
    answer("-1");
    answer("-2");
    EXPECT_TRUE(second.empty()) << "events arrive later, on the runtime's thread";
    f.rt->runFor(1);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"-1"});

    // The slot is empty now; the bridge goes on working.
    answer("-1");
    // This answer arrives while no dialog waits. It must be dropped, not kept for the next dialog,
    // or the third one would get two answers below.
    f.rt->runFor(1);
    std::vector<std::string> third;
    Pell::alertDialog().oneButton("", "C", "OK", [&](const std::string& a) { third.push_back(a); });
    answer("-1");
    f.rt->runFor(1);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(third, std::vector<std::string>{"-1"});
}

// The slot has to be emptied before the callback runs. If it were emptied afterwards, the callback
// for B, stored while A's is still running, would be wiped and "-2" would go unheard.
TEST_F(Bridge, AnAnswerThatOpensAnotherDialogKeepsTheNewDialogsCallback) {
    std::vector<std::string> got;
    Pell::alertDialog().twoButtons("", "A?", "Yes", "No", [&](const std::string& a) {
        got.push_back("A" + a);
        Pell::alertDialog().twoButtons("", "B?", "Yes", "No", [&](const std::string& b) { got.push_back("B" + b); });
    });
    answer("-1");
    f.rt->runFor(1);
    answer("-2");
    f.rt->runFor(1);
    EXPECT_EQ(got, (std::vector<std::string>{"A-1", "B-2"}));
}

TEST_F(Bridge, AGuardedCallbackOfAnOwnerThatIsGoneDoesNothing) {
    // pellCb is given the raw owner pointer, so the owner must be shareable from itself and held
    // by a shared_ptr, as it is below.
    struct Owner : std::enable_shared_from_this<Owner> {
        int answers = 0;
    };
    auto owner = std::make_shared<Owner>();
    // Points into the owner, so it may be read only while the owner lives. That is why the second
    // round, after the reset, has no expectation on it.
    int* counter = &owner->answers;
    Pell::alertDialog().oneButton("", "M", "OK", pellCb(owner.get(), [o = owner.get()](const std::string&) { ++o->answers; }));
    answer("-1");
    f.rt->runFor(1);
    EXPECT_EQ(*counter, 1);
    Pell::alertDialog().oneButton("", "M", "OK", pellCb(owner.get(), [o = owner.get()](const std::string&) { ++o->answers; }));
    owner.reset();
    answer("-1");
    f.rt->runFor(1);  // would touch the freed owner (ASan) if the guard did not hold
}

TEST_F(Bridge, ReportsAndTapsReachTheirCallbacksUntilStopped) {
    std::vector<std::string> battery, taps;
    // Unlike a dialog's, this callback stays for report after report. It stops itself at the
    // third, counted over the whole test: "level:50" before the dispose, then "level:49" and
    // "level:48" after it.
    Pell::batteryStatus().manage([&](const std::string& r) {
        battery.push_back(r);
        if (battery.size() == 3) Pell::batteryStatus().stop();  // stopping from inside the callback
    });
    // Taps also keep their callback, so both taps below are heard, in the order sent. The unknown
    // code sent after them reaches neither list.
    Pell::listView().show({"a", "b"}, [&](const std::string& r) { taps.push_back(r); });
    fake.send("BATTERY_CHANGED", "level:50");
    fake.send("LIST_VIEW_TAPED", "item:a,id:0");
    fake.send("LIST_VIEW_TAPED", "item:b,id:1");
    fake.send("UNKNOWN_CODE", "x");
    f.rt->runFor(1);
    EXPECT_EQ(battery, std::vector<std::string>{"level:50"});
    EXPECT_EQ(taps, (std::vector<std::string>{"item:a,id:0", "item:b,id:1"}));

    // After dispose the next call makes a new context; the stored battery callback stays.
    Pell::dispose();
    EXPECT_EQ(fake.openSessions(), 0);
    fake.send("BATTERY_CHANGED", "lost");  // no context: nobody hears it
    // Any operation will do to make the new context; a toast is used because it touches neither
    // stored callback.
    Pell::toast().shortTime("again");
    EXPECT_EQ(fake.opened, 2);
    EXPECT_EQ(describe(fake.calls.back()), R"(toast("again", 0))");
    fake.send("BATTERY_CHANGED", "level:49");
    fake.send("BATTERY_CHANGED", "level:48");
    // Already queued when "level:48" stops the reports, yet it must not be delivered: the callback
    // is looked up when an event is handled, not when it is sent.
    fake.send("BATTERY_CHANGED", "level:47");
    f.rt->runFor(1);
    EXPECT_EQ(battery, (std::vector<std::string>{"level:50", "level:49", "level:48"}));

    // Ends the taps as stop() ends the reports; the tap sent next leaves the count at 2.
    Pell::listView().dispose();
    fake.send("LIST_VIEW_TAPED", "item:a,id:0");
    f.rt->runFor(1);
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(Bridge, AContextThatCannotBeMadeIsLoggedOnceAndItsCallsDoNothing) {
    // With the extension removed, each call below tries and fails to get a context. Calls with a
    // result then give the empty one: "", false or x = 0.
    ext->remove(PellCore::EXTENSION_ID());
    std::vector<std::string> got;
    Pell::alertDialog().twoButtons("", "M", "Yes", "No", [&](const std::string& a) { got.push_back(a); });
    Pell::toast().longTime("x");
    EXPECT_EQ(Pell::clipBoard().getText(), "");
    EXPECT_FALSE(Pell::clipBoard().hasText());
    EXPECT_EQ(Pell::deviceStatus(), "");
    EXPECT_EQ(Pell::displaySize().x, 0);
    int logged = 0;
    // Six calls failed above, but only the first may write a line to the trace.
    for (auto& l : f.rt->trace().lines())
        if (l.find("device bridge") != std::string::npos) ++logged;
    EXPECT_EQ(logged, 1);
    EXPECT_TRUE(fake.calls.empty());

    // Once the native side is there, the next call makes the context.
    ext->add(PellCore::EXTENSION_ID(), fake);
    // The failure is not remembered as final: the bridge tries again at this call, with no reset
    // in between.
    Pell::toast().longTime("back");
    EXPECT_EQ(fake.calls.size(), 1u);
}

TEST(BridgeNumbers, ReadWholeNumberNeverThrowsAndReadsZeroForNonNumbers) {
    struct Case {
        std::string text;
        int32_t value;
    };
    // The whole text must be a decimal number, with spaces allowed around it; "87abc" and "0x10"
    // give 0. Fractions are cut towards zero, so "-3.9" gives -3. Values out of range stop at the
    // nearest int32 limit, even "1e400", which is too large for a double. The lowest limit is
    // written as -2147483647 - 1 because 2147483648 does not fit an int.
    for (auto& c : std::vector<Case>{{"87", 87},
                                     {"-3", -3},
                                     {" 42 ", 42},
                                     {"+7", 7},
                                     {"-3.9", -3},
                                     {"2.99", 2},
                                     {"1e3", 1000},
                                     {"", 0},
                                     {"abc", 0},
                                     {"87abc", 0},
                                     {"0x10", 0},
                                     {"nan", 0},
                                     {"inf", 0},
                                     {"-", 0},
                                     {"99999999999", 2147483647},
                                     {"-99999999999", -2147483647 - 1},
                                     {"1e400", 2147483647},
                                     {"1e-400", 0},
                                     {std::string(500, '9'), 2147483647}}) {
        EXPECT_EQ(readWholeNumber(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(BridgeRecords, RecordsParseByTheirRules) {
    // Keys that are absent leave numbers at 0 and text without a value, and the 0 then reads as
    // "NULL" in the names.
    auto b = PBatteryStatus::parse("status:2,level:87");
    EXPECT_EQ(b.status, 2);
    EXPECT_EQ(b.level, 87);
    EXPECT_EQ(b.health, 0);
    EXPECT_EQ(b.plugged, 0);
    EXPECT_EQ(b.temperature, 0);
    EXPECT_FALSE(b.technology.has_value());
    EXPECT_EQ(b.statusToString(), "STATUS_CHARGING");
    EXPECT_EQ(b.healthToString(), "NULL");
    EXPECT_EQ(b.pluggedToString(), "NULL");

    b = PBatteryStatus::parse("voltage:4200,level:10,technology:Li-ion,level:20,plugged:2,health:7");
    EXPECT_EQ(b.level, 20) << "a repeated key keeps the later value";
    EXPECT_EQ(b.technology, "Li-ion");
    EXPECT_EQ(b.pluggedToString(), "BATTERY_PLUGGED_USB");
    EXPECT_EQ(b.healthToString(), "HEALTH_COLD");
    // A key followed by a colon and nothing gives empty text, which differs from no value at all.
    EXPECT_EQ(PBatteryStatus::parse("level,technology:").technology, "") << "a key without a value";
    EXPECT_EQ(PBatteryStatus::parse(" level:5").level, 0) << "keys are compared exactly";

    // A value ends at the next colon, so "Pixel:5" is cut to "Pixel". A number that cannot be read
    // gives 0, and "product" without a colon counts as absent.
    auto d = PDeviceStatus::parse("model:Pixel:5,ver_sdk_int:abc,ver_release:14,product");
    EXPECT_EQ(d.model, "Pixel");
    EXPECT_EQ(d.sdk_int, 0);
    EXPECT_EQ(d.release, "14");
    EXPECT_FALSE(d.product.has_value());
    EXPECT_FALSE(d.device.has_value());
    EXPECT_EQ(PDeviceStatus::parse("ver_sdk_int:33,ver_codename:REL").codename, "REL");

    // List items are the exception to splitting at commas: the label keeps its own commas and the
    // id after it is still found. A colon in the label does cut it, as "a:b" shows.
    auto l = PListItemStatus::parse("item:red, green, blue,id:2");
    EXPECT_EQ(l.item, "red, green, blue");
    EXPECT_EQ(l.itemID, 2);
    l = PListItemStatus::parse("item:a:b,id:x");
    EXPECT_EQ(l.item, "a");
    EXPECT_EQ(l.itemID, 0);

    // Ties the answer text to the button constants: the callback gets "-3" as text, and reading it
    // must give the neutral constant and neither of the others.
    int32_t neutral = readWholeNumber("-3");
    EXPECT_EQ(neutral, PAlertDialogButtonStatus::BUTTON_NEUTRAL);
    EXPECT_NE(neutral, PAlertDialogButtonStatus::BUTTON_POSITIVE);
    EXPECT_NE(neutral, PAlertDialogButtonStatus::BUTTON_NEGATIVE);
    EXPECT_EQ(PMenuIconID::MY_CALENDAR, 17301574);
    EXPECT_EQ(PMenuIconID::TODAY, 17301588);
}

TEST(BridgeNativeSide, AMessageBoxClosedWithoutAButtonOrThatFailedSendsNothing) {
    struct Case {
        int result, button, count;
        std::optional<int32_t> code;
    };
    // The code is minus the button's index plus one, so index 2 of 3 gives -3. A negative result
    // is looked at first and makes the index meaningless, even a 0; index -1 means closed, and an
    // index not below the count has no code.
    for (auto& c : std::vector<Case>{{0, 0, 2, -1},
                                     {0, 1, 2, -2},
                                     {0, 2, 3, -3},
                                     {0, -1, 2, std::nullopt},   // closed: never the positive code
                                     {0, -1, 1, std::nullopt},
                                     {-1, 0, 2, std::nullopt},   // could not be shown
                                     {-1, -1, 3, std::nullopt},
                                     {0, 2, 2, std::nullopt}}) {  // no such button
        EXPECT_EQ(messageBoxAnswer(c.result, c.button, c.count), c.code)
            << "result " << c.result << " button " << c.button << " of " << c.count;
    }
}

TEST(BridgeNativeSide, NativeRecordsReadBackThroughTheRecords) {
    // The writer turns colons into dots and commas into semicolons inside a value, because the
    // parser splits at both. Unchanged, "12:00:00, x86" would be cut at its first colon.
    auto d = PDeviceStatus::parse(deviceRecord({{"display", "#1 SMP 12:00:00, x86"}, {"ver_release", "6.1"}}));
    EXPECT_EQ(d.display, "#1 SMP 12.00.00; x86");
    EXPECT_EQ(d.release, "6.1");

    auto b = PBatteryStatus::parse(batteryRecord(PowerState::Charging, 87));
    EXPECT_EQ(b.statusToString(), "STATUS_CHARGING");
    EXPECT_EQ(b.level, 87);
    EXPECT_EQ(b.plugged, PBatteryStatus::BATTERY_PLUGGED_AC);
    // On battery the record leaves plugged at a value without a name, hence "NULL".
    b = PBatteryStatus::parse(batteryRecord(PowerState::OnBattery, 40));
    EXPECT_EQ(b.status, PBatteryStatus::STATUS_DISCHARGING);
    EXPECT_EQ(b.pluggedToString(), "NULL");

    // The separator "---," lets an item keep a plain comma, so "b, c" stays whole, and the empty
    // last item is not lost. Empty text splits into no items, which matches how an empty list is
    // sent.
    EXPECT_EQ(splitListItems(PellCore::joinListItems({"a", "b, c", ""})), (std::vector<std::string>{"a", "b, c", ""}));
    EXPECT_TRUE(splitListItems("").empty());
    auto l = PListItemStatus::parse(listItemRecord("b, c", 1));
    EXPECT_EQ(l.item, "b, c");
    EXPECT_EQ(l.itemID, 1);
}

}  // namespace
