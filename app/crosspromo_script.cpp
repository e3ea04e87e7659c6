/*
 * Registers a script command that writes an entry text into one of the five cross-promotion slots
 * of MorrowAds.
 */
#include "app/crosspromo_script.h"

#include <cmath>
#include <string>

#include "engine/headless/script_extensions.h"
#include "startup/morrow_ads.h"

void addCrossPromoScriptCommand(engine::ScriptExtensions& extensions) {
    extensions.addCommand("crosspromo", "crosspromo SLOT ENTRY  (SLOT 1 to 5)",
                          [](engine::ScriptCall& call) {
                              if (call.words().size() != 3)
                                  call.fail("usage: crosspromo SLOT ENTRY");
                              const double slot = call.number(1);
                              // The floor test turns away fractions such as 2.5, which the range
                              // alone would let through.
                              if (slot < 1.0 || slot > 5.0 || std::floor(slot) != slot)
                                  call.fail("crosspromo: SLOT is 1 to 5");
                              // Slots count from 1 and the array from 0: SLOT 3 writes index 2.
                              PelAdSdk::MorrowAds::arrpackages[static_cast<std::size_t>(slot) - 1] =
                                  call.words()[2].text;
                          });
}
