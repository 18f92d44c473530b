#pragma once
// The scripts of the settings window and the nickname change: the notice, coupons and the
// change of a nickname; and the seed of the notice and the coupon table.
#include <filesystem>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/routes.hpp"
#include "server/settings.hpp"

namespace server {

// The coupon table of a seed file: one coupon a line, "code<TAB>kind<TAB>name<TAB>amount<TAB>group",
// "#" lines and blank lines skipped. nullopt (with the line and the reason) for a broken line, a
// code given twice, a name the reply cannot carry (".") or a kind the server cannot deliver (only
// kind 0, rubies the game adds itself, is offered).
std::optional<std::vector<Coupon>> parse_coupons(std::string_view text, std::string& error);
// The notice of a seed file as the reply carries it: line breaks as "<br>".
std::string notice_text(std::string_view file_text);

// Seeds the notice ("notice.txt") and the coupons ("coupons.tsv") of `folder` into the store; a
// notice or a code already stored stays as it is. False (with the reason) when a file is missing
// or broken; the store is then unchanged.
bool seed_server_data(Store& store, const std::filesystem::path& folder, std::string& error);
std::filesystem::path default_seed_folder();
// A seed file read whole, and one of its lines split on `sep` (n separators, n + 1 fields).
bool read_seed_file(const std::filesystem::path& path, std::string& out, std::string& error);
std::vector<std::string> split_seed_line(std::string_view text, char sep);
// Each row of a tab-separated seed table (blank lines and "#" comments skipped) handed to `row`
// with its `fields` fields; `row` answers what is wrong with it, or nothing. False at the first
// bad row, with `error` naming the table and the line.
bool for_each_seed_row(std::string_view text, std::string_view table, std::size_t fields, std::string& error,
                       const std::function<std::optional<std::string>(const std::vector<std::string>&)>& row);


void register_settings_scripts(Routes& routes);

}  // namespace server
