/*
 * Sorts values for the store and builds the blocking write on top of submit, with a per-thread
 * mark that shows when waiting is not allowed.
 */
#include "server/store.hpp"

#include <algorithm>
#include <future>

namespace server {

namespace {
thread_local bool on_writer_thread = false;
}  // namespace

ValueList sorted_values(const Values& values) {
    ValueList list(values.begin(), values.end());
    std::sort(list.begin(), list.end());
    return list;
}

bool Store::mark_writer_thread(bool on) {
    const bool was = on_writer_thread;
    on_writer_thread = on;
    return was;
}

bool Store::write(const Work& fn, std::string* error) {
    // Checked before submitting: a thread that runs or answers writes could otherwise wait for
    // itself forever.
    if (on_writer_thread) {
        if (error) *error = "a write cannot wait for another write";
        return false;
    }
    std::promise<std::pair<bool, std::string>> result;
    auto got = result.get_future();
    submit(fn, [&result](bool ok, const std::string& why) { result.set_value({ok, why}); });
    auto [ok, why] = got.get();
    if (!ok && error) *error = why;
    return ok;
}

}  // namespace server
