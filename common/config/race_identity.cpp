/*
 * Tests login names for the race's player marker, either as written or after upper-casing the
 * whole name.
 */
#include "config/race_identity.h"

#include "runtime/text.h"

namespace kald {

bool IsRacePlayerLogin(std::string_view loginName) {
  return loginName.find(race::kPlayerMarker) != std::string_view::npos;
}

bool IsRacePlayerLoginAnyCase(std::string_view loginName) {
  return IsRacePlayerLogin(UpperCase(loginName));
}

}  // namespace kald
