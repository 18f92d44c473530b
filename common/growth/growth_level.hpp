#pragma once
// The growth level's table rows as the server reads them. Row L - 1 of `exl_level` is level L:
//   con1  the least "step" (the frontier stage step of the account's last upload) that opens it
//   con2  the least attack level "enhence1_lv" (from the same upload) that opens it
//   rwd, rwd_type  the one-time reward: that many rubies ("ruby") or mileage points ("mile")
// The table runs past the last open level so that the damage model's level bands have their
// rows; levels above kOpenLevels are not claimable yet.
namespace game::growth {

// The levels the window lists and the server grants; the next one is "in preparation".
inline constexpr int kOpenLevels = 70;

}  // namespace game::growth
