#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/clip.h"
#include "engine/sound.h"
#include "root/flower_shower.h"
#include "screens/menu_screen.h"
#include "screens/score_server.h"

namespace wb {

// The rankings screen: three pages on one strip, the local table (the store's six best totals),
// the global table and the global sum from the score server; on the local page a submit panel
// sends the best total, at most once a visit. Flowers fall while it is shown.
class Score_122 : public MenuScreen {
public:
    explicit Score_122(const ClipInit& init);

    // The strip's x for each page: the local table, the global table, the global sum.
    static constexpr double kPageX[3] = {400, -400, -1200};
    static constexpr double kSumPageCentre = 1600;  // in the strip
    static constexpr double kSubmitLowered = 261, kSubmitRaised = 186;
    static constexpr double kMarkerLowered = 84, kMarkerRaised = 0;

    int rank1 = 0, rank2 = 0, rank3 = 0, rank4 = 0, rank5 = 0, rank6 = 0;
    int sendSwich = 0;   // completed reads of the global table in this visit
    int sendSwich2 = 0;  // 1 once the panel has shown the sent or the not-loaded look
    std::string playername;
    std::optional<whiskerbopScoreCGI> cgiObj;  // the submission client, made afresh each visit
    int globalTotalScoreNum = 0;
    FlowerShower flowerShower;  // holds flowerShowerSwitch
    Sound picoSound;

    // The page shown or on its way: 0 local table, 1 global table, 2 global sum.
    int page() const { return page_; }

    Clip* rankingMc() const { return childByName("rankingMc"); }
    Clip* row(const std::string& table, int r) const;  // table "ranking" or "granking"
    Clip* loadingMc() const;
    Clip* globalTotalScoreMc() const;
    Clip* globalTotalScoreLoadingMc() const;
    Clip* submitBtn() const { return childByName("submitBtn"); }
    Clip* submitText() const;
    Clip* iconArrowBtnR() const { return childByName("iconArrowBtnR"); }
    Clip* iconArrowBtnL() const { return childByName("iconArrowBtnL"); }
    Clip* iconArrowBtn() const { return childByName("iconArrowBtn"); }
    Clip* marker(int page) const;  // fishLocalScoresMc, fishGlobalScoresMc, fishGlobalTotalScoreMc
    Clip* backMc() const { return childByName("backMc"); }

    void iconArrowBtnRdown();
    void iconArrowBtnLdown();
    void iconArrowBtnDown();
    void submitTextDown();

    // Writes a row of four places: blanks them all, then the digits from the ones up (more than
    // four digits show 9999; an empty text leaves the row blank).
    static void writeRow(Clip& row, int r, const std::string& digits);

protected:
    void removeOwnHandlers() override;
    void endInnerClips() override;
    void dropOwnRefs() override;

private:
    void frame1();
    void frame2();
    void readTable();
    void tableLoaded(const GlobalTable& t);
    void tableFailed();
    void sumLoaded(int32_t sum);
    void sumFailed();
    void showGlobalRows(bool shown);
    void raiseSubmit(double delay);
    void submitRaised();
    void lowerSubmit();
    void armSubmit();
    void disarmSubmit();
    void armPageArrows(bool right, bool left);
    void disarmPageArrows();
    void slideTo(int page, void (Score_122::*arrived)());
    void arrivedGlobalFromLocal();
    void arrivedSum();
    void arrivedLocal();
    void arrivedGlobalFromSum();
    void markerTo(int page, double y, double delay);
    void submissionEnded();
    int page_ = 0;
    GlobalTable table_;
};

}  // namespace wb
