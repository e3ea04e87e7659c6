// PlayUI's garage: the truck shown, browsing, buying and choosing a truck.

#include "common/store_keys.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/store.h"
#include "engine/ui/text.h"
#include "flow/play_ui.h"
#include "flow/shown.h"
#include "flow/truck_catalogue.h"

namespace {

/// Browsing waits this long of game time, so the change lands in a following frame.
constexpr float kBrowseWait = 0.001f;
/// How long a purchase message stays, in game time.
constexpr float kMessageSeconds = 3.0f;
constexpr int kLastTruck = TruckCatalogue::kTruckCount - 1;

int wrapTruck(int index) {
    return (index % TruckCatalogue::kTruckCount + TruckCatalogue::kTruckCount) %
           TruckCatalogue::kTruckCount;
}

std::string cashText(int cash) {
    return " " + std::to_string(cash);
}

}  // namespace

void PlayUI::garageStart() {
    int chosen = store().getInt(StoreKeys::kChosenTruck);
    if (!TruckCatalogue::isTruck(chosen)) {
        engine::Log::error("PlayUI: the saved truck " + std::to_string(chosen) +
                           " is no truck of the garage; truck 0 is shown");
        chosen = 0;
    }
    ModleNum = chosen;
    showTruck(ModleNum, true);
    if (cash) cash->text = cashText(store().getInt(StoreKeys::kCashIn));
}

engine::GameObject* PlayUI::truck(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= CarModle.size()) return nullptr;
    return CarModle[static_cast<std::size_t>(index)].get();
}

void PlayUI::showTruck(int index, bool shown) {
    if (engine::GameObject* t = truck(index)) t->setActive(shown);
}

void PlayUI::showOnlyTruck(int index) {
    for (int i = 0; i < static_cast<int>(CarModle.size()); ++i)
        if (i != index) showTruck(i, false);
    showTruck(index, true);
    ModleNum = index;
}

bool PlayUI::owned(int index) const {
    if (index == 0) return true;
    if (index < StoreKeys::kFirstBoughtTruck || index > StoreKeys::kLastTruck) return false;
    return store().getInt(StoreKeys::truckOwned(index)) == 1;
}

void PlayUI::CarCheck() {
    const bool have = owned(ModleNum);
    setShown(buybtn, !have);
    setShown(Selectbtn, have);
    setShown(LockImage, !have);
    if (!have && CashRequired) CashRequired->text = TruckCatalogue::priceLabel(ModleNum);
}

void PlayUI::NextModleBtn() {
    if (ModleNum < kLastTruck) {
        startRoutine("NextCar");
        return;
    }
    showOnlyTruck(0);
    CarCheck();
}

void PlayUI::PreviousModleBtn() {
    if (ModleNum > 0) {
        startRoutine("PreviousCar");
        return;
    }
    showOnlyTruck(kLastTruck);
    CarCheck();
}

// Two presses in one frame start two routines; each moves on from wherever the
// other left the garage and wraps around, so the index stays 0 to 9 and one truck
// stays shown.
engine::Routine PlayUI::NextCar() {
    co_await engine::waitSeconds(kBrowseWait);
    showTruck(ModleNum, false);
    ModleNum = wrapTruck(ModleNum + 1);
    showTruck(ModleNum, true);
    CarCheck();
}

engine::Routine PlayUI::PreviousCar() {
    // Going back, the old truck goes at once; going forwards, after the wait.
    showTruck(ModleNum, false);
    co_await engine::waitSeconds(kBrowseWait);
    showTruck(ModleNum, false);
    ModleNum = wrapTruck(ModleNum - 1);
    showTruck(ModleNum, true);
    CarCheck();
}

void PlayUI::buyCars() {
    const int k = ModleNum;
    const int price = TruckCatalogue::priceOf(k);
    engine::Store& s = store();
    const int balance = s.getInt(StoreKeys::kCashIn);
    if (k >= StoreKeys::kFirstBoughtTruck && k <= StoreKeys::kLastTruck && balance >= price) {
        s.setInt(StoreKeys::kCashIn, balance - price);
        s.setInt(StoreKeys::truckOwned(k), 1);
        if (cash) cash->text = cashText(balance - price);
        setShown(buybtn, false);
        setShown(PurchasedText, true);
    } else {
        setShown(LowCashText, true);
    }
    startRoutine("textoffLater");
    CarCheck();
}

engine::Routine PlayUI::textoffLater() {
    co_await engine::waitSeconds(kMessageSeconds);
    textoff();
}

void PlayUI::textoff() {
    setShown(PurchasedText, false);
    setShown(LowCashText, false);
}

void PlayUI::ModleSelctionBtn() {
    store().setInt(StoreKeys::kChosenTruck, ModleNum);
    setShown(CarSelectionPanel, false);
    setShown(RcPanel, true);
    setShown(vhxcam, true);
    setShown(carscam, false);
}
