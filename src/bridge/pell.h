#pragma once
#include <string>
#include <vector>

#include "bridge/pell_core.h"

namespace wb {

// The function objects of the device bridge: each groups one feature's operations and hands
// every call to the core at once. They hold nothing.

class PellFunc_AlertDialog {
public:
    void oneButton(const std::string& title, const std::string& message, const std::string& label,
                   PellCallback callback) const;
    void twoButtons(const std::string& title, const std::string& message, const std::string& positiveLabel,
                    const std::string& negativeLabel, PellCallback callback) const;
    void threeButtons(const std::string& title, const std::string& message, const std::string& positiveLabel,
                      const std::string& negativeLabel, const std::string& neutralLabel, PellCallback callback) const;
};

class PellFunc_Toast {
public:
    void longTime(const std::string& text) const;
    void shortTime(const std::string& text) const;
};

class PellFunc_Battery {
public:
    void manage(PellCallback callback) const;
    void stop() const;
};

class PellFunc_ClipBoard {
public:
    void setText(const std::string& text) const;
    std::string getText() const;
    bool hasText() const;
};

class PellFunc_ProgressDialog {
public:
    void spinner(const std::string& title, const std::string& message) const;
    void horizontal(const std::string& title, const std::string& message, int32_t max = 100, int32_t progress = 0,
                    int32_t secondaryProgress = 0) const;
    void setProgress(int32_t progress) const;
    void dispose() const;
};

class PellFunc_ListView {
public:
    void show(const std::vector<std::string>& items, PellCallback callback) const;
    void dispose() const;
};

// The device bridge as the game calls it: hands out the function objects and forwards four
// operations to the core. The title-bar image is reached through PellCore alone.
class Pell {
public:
    Pell() = delete;

    static PellFunc_AlertDialog alertDialog() { return {}; }
    static PellFunc_Toast toast() { return {}; }
    static PellFunc_Battery batteryStatus() { return {}; }
    static PellFunc_ClipBoard clipBoard() { return {}; }
    static PellFunc_ProgressDialog progressDialog() { return {}; }
    static PellFunc_ListView listView() { return {}; }

    static Point displaySize();
    // The device record as the native side gives it; read it with PDeviceStatus::parse.
    static std::string deviceStatus();
    static void statusBarMessage(const std::string& text, int32_t value);
    static void dispose();

private:
    static void initialize();
};

}  // namespace wb
