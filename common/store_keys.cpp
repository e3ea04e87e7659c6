/*
 * Joins a fixed prefix and the truck number: 3 gives "car3".
 */
#include "common/store_keys.h"

namespace StoreKeys {

std::string truckOwned(int truck) {
    return "car" + std::to_string(truck);
}

}  // namespace StoreKeys
