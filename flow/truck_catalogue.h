#pragma once
// The garage's trucks: what each one costs and the price label the garage shows.
// Truck 0 is free and always owned; trucks 1 to 9 are bought once.

#include <array>
#include <string>

namespace TruckCatalogue {

inline constexpr int kTruckCount = 10;

/// Cash charged for truck 0 to 9; a dearer truck is a better truck.
inline constexpr std::array<int, kTruckCount> kPrices = {0,    1500, 2000, 2500, 3000,
                                                         3500, 4000, 4500, 5000, 6000};

inline bool isTruck(int truck) {
    return truck >= 0 && truck < kTruckCount;
}
/// The price of a truck, 0 for a number that is no truck.
inline int priceOf(int truck) {
    return isTruck(truck) ? kPrices[static_cast<std::size_t>(truck)] : 0;
}
/// The label shown for a truck not yet owned: a blank, then the amount charged.
inline std::string priceLabel(int truck) {
    return " " + std::to_string(priceOf(truck));
}

}  // namespace TruckCatalogue
