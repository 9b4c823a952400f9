// The desktop's dialog side without a window: the buttons a message box gets, and the answer the
// game receives for each way the player can end the box, as the message box reports it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bridge/native_side_texts.h"
#include "desktop/native_side.h"

namespace {

enum class Act { Click, Return, Escape, Closed, FailsToOpen };

// What the message box call reports for an act: its result and the pressed button's id.
std::pair<int, int> reported(const std::vector<SDL_MessageBoxButtonData>& buttons, Act act, const std::string& label) {
    auto withFlag = [&](Uint32 flag) {
        for (auto& b : buttons)
            if (b.flags & flag) return b.buttonid;
        return -1;  // no button takes the key: the box closes without one
    };
    switch (act) {
        case Act::Click:
            for (auto& b : buttons)
                if (label == b.text) return {0, b.buttonid};
            return {0, -1};
        case Act::Return: return {0, withFlag(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT)};
        case Act::Escape: return {0, withFlag(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT)};
        case Act::Closed: return {0, -1};
        case Act::FailsToOpen: return {-1, -1};
    }
    return {-1, -1};
}

}  // namespace

TEST(DialogSide, EachWayOfEndingABoxGivesItsAnswer) {
    const std::string labels[3] = {"Yes", "No", "Later"};
    struct Case {
        int count;
        Act act;
        const char* label;
        std::optional<int32_t> code;  // -1 positive, -2 negative, -3 neutral; none: nothing sent
    } cases[] = {
        {2, Act::Click, "Yes", -1},       {2, Act::Click, "No", -2},      {3, Act::Click, "Later", -3},
        {2, Act::Return, "", -1},         {3, Act::Return, "", -1},       {1, Act::Return, "", -1},
        {2, Act::Escape, "", -2},         {3, Act::Escape, "", -2},       {1, Act::Escape, "", std::nullopt},
        {2, Act::Closed, "", std::nullopt}, {3, Act::FailsToOpen, "", std::nullopt},
        {1, Act::FailsToOpen, "", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " buttons, act " + std::to_string(static_cast<int>(c.act)) + " " + c.label);
        auto buttons = wb::desktop::messageBoxButtons(c.count, labels);
        ASSERT_EQ(buttons.size(), static_cast<size_t>(c.count));
        auto [result, id] = reported(buttons, c.act, c.label);
        EXPECT_EQ(wb::messageBoxAnswer(result, id, c.count), c.code);
    }
    // Left to right: neutral, negative, positive.
    auto three = wb::desktop::messageBoxButtons(3, labels);
    EXPECT_EQ(std::string(three[0].text) + "," + three[1].text + "," + three[2].text, "Later,No,Yes");
}

// Clicks on the game's window while a box was open wait in the queue; once the box has closed
// they are dropped, and nothing else is: a close request or a key made meanwhile still counts.
TEST(DialogSide, PressesMadeWhileABoxWasOpenAreDropped) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const Uint32 queued[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP, SDL_KEYDOWN,
                             SDL_FINGERDOWN,      SDL_FINGERUP,    SDL_QUIT,          SDL_MOUSEBUTTONDOWN};
    for (Uint32 type : queued) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    wb::desktop::dropPressesMadeDuringBox();
    std::vector<Uint32> left;
    SDL_Event e;
    while (SDL_PollEvent(&e)) left.push_back(e.type);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(left, (std::vector<Uint32>{SDL_MOUSEMOTION, SDL_KEYDOWN, SDL_QUIT}));
}
