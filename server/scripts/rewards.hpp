#pragma once
// The scripts of the missions, attendance and the mailbox.
//
// "zelk_get_mission3_s2.php": a mission claim. The game takes the progress and names the rubies;
// the server pays only what its own record and table allow: a level mission pays 5 rubies per step
// from the step it holds, reached by the level sent; a counter mission pays whole completions that
// the lifetime total sent can account for, beside those paid before. A claim repeated exactly (its
// answer lost on the way) is answered "ok" again and paid once.
// "zelk_attend_chk.php", "zelk_attend_chk2_v3.php": a day of the regular or the new-player track,
// once a calendar day of the server's clock; the day and the rubies from the server's record and
// table. "zelk_post.php", "zelk_get_postItem3.php": the mailbox from the server's store, a mail
// claimed once, by its own account, before it expires. Every credit is made in the ledger as the
// game makes it on the same reply, so the next login restores it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data/tables.hpp"
#include "server/routes.hpp"
#include "server/store.hpp"

namespace server {

struct Outcome {
    std::string reply;
    Values changes;  // the ledger after it; empty when nothing changes
};

// The ledger keys a mission claim reads.
const std::vector<std::string>& mission_ledger_keys();
Outcome claim_mission(const Query& q, const Values& held, const game::data::exl_rwd_ruby& table);

// The ledger keys a claim of attendance track 1 (regular) or 2 (new-player) reads; `today` is the
// server's date.
const std::vector<std::string>& attendance_ledger_keys(int track);
Outcome claim_attendance(int track, const Values& held, std::string_view today,
                         const game::data::exl_attend_rwd& table);

// A mail of the seed table, given to every account once: its code, title, kind, amount and the
// days it stays valid from the delivery.
struct SeedMail {
    std::string code;
    std::string title;
    int kind = 0;
    std::int64_t amount = 0;
    int days = 0;
};
// "code<TAB>title<TAB>kind<TAB>amount<TAB>days" a line, "#" and blank lines skipped; nullopt with
// the line and the reason for a broken line, a code given twice or a title the reply cannot carry.
std::optional<std::vector<SeedMail>> parse_seed_mails(std::string_view text, std::string& error);

// The list reply of the mails given, with `now` as each row's start.
std::string mail_list_reply(const std::vector<Mail>& mails, std::int64_t now);
// A claim of mail `number` by `account_id` at `now`: "0" for one claimed already or not its own,
// "1" for one expired, else "kind.amount" with the credit in `changes` (from `held`, the ledger's
// ruby, gold, dun_ticket and mile).
Outcome claim_mail(const std::optional<Mail>& mail, std::int64_t account_id, std::int64_t now, const Values& held);

// "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd" of epoch seconds in the server's time zone.
std::string server_date_time(std::int64_t epoch_seconds);
std::string server_date(std::int64_t epoch_seconds);

using EpochClock = std::function<std::int64_t()>;

// Reads "mails.tsv" of the seed folder; false (with the reason) when it is broken.
bool register_rewards_scripts(Routes& routes, const std::filesystem::path& seed_folder, std::string& error,
                              EpochClock clock = {});

}  // namespace server
