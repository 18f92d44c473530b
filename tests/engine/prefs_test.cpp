#include "engine/prefs.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.hpp"
#include "engine/prefs_file.hpp"
#include "engine/services.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void spit(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

using test_support::TempDir;

// The POSIX layer with one write step made to fail. With `crash`, every later call fails too,
// as if the power went at that step (no clean-up happens).
class FailingFiles : public FileLayer {
public:
    int fail_at = 0;  // 1-based count of write steps; 0: none fails
    bool crash = false;
    int steps = 0;

    Read read_all(const std::string& p, std::string& out, std::string& e) override {
        return real().read_all(p, out, e);
    }
    bool exists(const std::string& p) override { return real().exists(p); }
    int open_write(const std::string& p, unsigned mode) override {
        return step() ? real().open_write(p, mode) : -1;
    }
    bool write_all(int h, std::string_view d) override {
        if (step()) return real().write_all(h, d);
        real().write_all(h, d.substr(0, d.size() / 2));  // a torn write
        return false;
    }
    bool sync(int h) override { return step() && real().sync(h); }
    bool close(int h) override {
        if (step()) return real().close(h);
        real().close(h);  // the handle is gone either way
        return false;
    }
    bool rename(const std::string& a, const std::string& b) override { return step() && real().rename(a, b); }
    bool sync_dir(const std::string& d) override { return step() && real().sync_dir(d); }
    bool remove(const std::string& p) override { return !dead_ && real().remove(p); }
    std::string last_error() const override { return "injected failure"; }

private:
    static FileLayer& real() { return posix_file_layer(); }
    bool step() {
        if (dead_) return false;
        if (++steps == fail_at) {
            dead_ = crash;
            return false;
        }
        return true;
    }
    bool dead_ = false;
};

struct StoreFixture : ::testing::Test {
    TempDir tmp;
    std::string path = (tmp.dir / "prefs.dat").string();

    // Opens the store afresh with the real file layer, as the next start of the game would.
    Prefs reopen(PrefsFile::Opened::Status expect = PrefsFile::Opened::Status::loaded) {
        Prefs p;
        PrefsFile f(path);
        auto o = f.open("", p);
        EXPECT_EQ(o.status, expect) << o.message;
        return p;
    }
    void write(const Prefs& p) {
        Prefs scratch;
        PrefsFile f(path);
        f.open("", scratch);
        ASSERT_TRUE(f.write(p)) << f.last_error();
    }
};

}  // namespace

TEST(Prefs, NeverWrittenKeysReadZeroOrEmpty) {
    Prefs p;
    EXPECT_EQ(p.get_int("cnt_gun8"), 0);
    EXPECT_EQ(p.get_u64("chatting_idx"), 0u);
    EXPECT_EQ(p.get_text("nickname"), "");
    EXPECT_FALSE(p.has_key("nickname"));
    p.set_text("gold", "12");
    EXPECT_TRUE(p.has_key("gold"));
    EXPECT_EQ(p.get_int("gold"), 0);  // another type reads as never written
    p.set_int("gold", 5);             // and a set replaces the type
    EXPECT_EQ(p.get_int("gold"), 5);
    EXPECT_EQ(p.get_text("gold"), "");
    EXPECT_FALSE(p.dirty());
    p.save();
    EXPECT_TRUE(p.dirty());
}

// A watched group's values follow every kind of change as get_int reads them, in the order the
// keys were given; its revision moves only for its own keys.
TEST(Prefs, WatchedValuesFollowEveryChange) {
    Prefs p;
    p.set_int("b", 5);
    const std::string_view keys[] = {"c", "b", "a"};
    const std::size_t g = p.watch(keys);
    auto ints = [&] {
        auto v = p.watched_ints(g);
        return std::vector<std::int32_t>(v.begin(), v.end());
    };
    auto read = [&] { return std::vector<std::int32_t>{p.get_int("c"), p.get_int("b"), p.get_int("a")}; };
    EXPECT_EQ(ints(), (std::vector<std::int32_t>{0, 5, 0}));
    const std::uint64_t before = p.watch_revision(g);
    p.set_int("other", 1);
    EXPECT_EQ(p.watch_revision(g), before);
    const std::function<void()> changes[] = {
        [&] { p.set_int("a", 7); },          [&] { p.set_int("c", -3); },
        [&] { p.set_text("b", "9"); },       [&] { p.set_u64("a", 4); },
        [&] { p.set_int("b", 11); },         [&] { p.delete_key("c"); },
        [&] { p.replace_all({{"a", std::int32_t{2}}, {"c", std::int32_t{8}}}); },
        [&] { p.delete_all(); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        const std::uint64_t rev = p.watch_revision(g);
        changes[i]();
        EXPECT_NE(p.watch_revision(g), rev);
        EXPECT_EQ(ints(), read());
    }
    p.set_int("a", 3);
    Prefs copy = p;  // a copy keeps its groups with their values
    copy.set_int("c", 6);
    EXPECT_EQ(std::vector<std::int32_t>(copy.watched_ints(g).begin(), copy.watched_ints(g).end()),
              (std::vector<std::int32_t>{6, 0, 3}));
    EXPECT_EQ(ints(), (std::vector<std::int32_t>{0, 0, 3}));
}

// A copy kept up by the changes alone (the file writer's) always equals the store, whatever the
// mix of writes, removals, re-writes of removed keys, replacements and copies in between.
TEST(Prefs, ChangesKeepACopyEqualToTheStore) {
    Prefs p;
    Prefs::Map copy;
    auto sync = [&] {
        Prefs::apply(copy, p.take_changes());
        EXPECT_EQ(copy, p.entries());
    };
    sync();  // the first one carries everything
    p.set_int("a", 1);
    p.set_text("b", "x");
    const std::function<void()> steps[] = {
        [&] { p.set_int("a", 2); },
        [&] { p.set_int("a", 3); p.set_int("a", 4); },       // one key written twice
        [&] { p.delete_key("b"); },
        [&] { p.delete_key("b"); p.delete_key("never"); },   // nothing there
        [&] { p.set_u64("b", 9); p.delete_key("b"); p.set_text("b", "y"); },
        [&] { p.set_int("c", 5); p.delete_key("c"); },        // made and gone between two looks
        [&] { p.replace_all({{"z", std::int32_t{1}}}); p.set_int("y", 2); },
        [&] { p = Prefs(p); p.set_int("z", 3); },
        [&] { p.delete_all(); p.set_int("after", 1); },
        [&] {},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        sync();
    }
    // Removals alone never grow the list past the store's size: past it, everything is sent.
    for (int i = 0; i < 500; ++i) {
        p.set_int("k", i);
        p.delete_key("k");
    }
    Prefs::Changes many = p.take_changes();
    EXPECT_LE(many.keys.size(), 70u);
    Prefs::apply(copy, std::move(many));
    EXPECT_EQ(copy, p.entries());
}

TEST_F(StoreFixture, EveryTypeSurvivesTheRoundTrip) {
    Prefs p;
    PrefsFile f(path);
    EXPECT_EQ(f.open("", p).status, PrefsFile::Opened::Status::fresh);
    p.set_int("int_min", std::numeric_limits<std::int32_t>::min());
    p.set_int("int_max", std::numeric_limits<std::int32_t>::max());
    p.set_int("zero", 0);
    p.set_u64("chatting_idx", std::numeric_limits<std::uint64_t>::max());
    p.set_text("nickname", "닉네임");
    p.set_text("empty", "");
    p.set_text("binary", std::string("a\0b\xff", 4));
    p.set_text(std::string(300, 'k'), std::string(100000, 'v'));
    p.set_text("", "empty key");
    p.save();
    ASSERT_TRUE(f.flush(p)) << f.last_error();
    EXPECT_FALSE(p.dirty());

    Prefs back = reopen();
    EXPECT_EQ(back.entries(), p.entries());
    EXPECT_EQ(back.get_int("int_min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(back.get_u64("chatting_idx"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(back.get_text("nickname"), "닉네임");
    EXPECT_TRUE(back.has_key("empty"));
    EXPECT_FALSE(back.dirty());
}

TEST_F(StoreFixture, KeyFileIsMadeOnceWithOwnerOnlyAccess) {
    Prefs p;
    PrefsFile f(path);
    f.open("", p);
    p.set_text("gold", "100");
    ASSERT_TRUE(f.write(p));
    struct stat st;
    ASSERT_EQ(::stat(f.key_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    std::string key = slurp(f.key_path());
    ASSERT_EQ(key.size(), 65u);  // 64 hex digits and a line end
    // The store is sealed: neither the key nor the values stand in it.
    std::string sealed = slurp(path);
    EXPECT_EQ(sealed.find("gold"), std::string::npos);
    EXPECT_EQ(sealed.find(key.substr(0, 64)), std::string::npos);
    // The next start reads the same key file.
    EXPECT_EQ(reopen().get_text("gold"), "100");
    EXPECT_EQ(slurp(f.key_path()), key);
}

TEST_F(StoreFixture, KeyFromTheSettingAndABadSetting) {
    const std::string key(64, 'a');
    {
        Prefs p;
        PrefsFile f(path);
        ASSERT_EQ(f.open(key, p).status, PrefsFile::Opened::Status::fresh);
        p.set_int("step", 77);
        ASSERT_TRUE(f.write(p));
        EXPECT_FALSE(fs::exists(f.key_path()));  // the setting needs no key file
    }
    {
        Prefs p;
        PrefsFile f(path);
        ASSERT_EQ(f.open(std::string(64, 'A'), p).status, PrefsFile::Opened::Status::loaded);  // hex is hex
        EXPECT_EQ(p.get_int("step"), 77);
    }
    const std::string before = slurp(path);
    for (std::string bad : {std::string(63, 'a'), std::string(64, 'g'), std::string("secret-key-text")}) {
        Prefs p;
        PrefsFile f(path);
        auto o = f.open(bad, p);
        EXPECT_EQ(o.status, PrefsFile::Opened::Status::failed);
        EXPECT_EQ(o.message.find(bad), std::string::npos) << "the key text must not be shown";
        p.set_int("step", 1);
        p.save();
        EXPECT_FALSE(f.flush(p));  // a store it cannot read is never written over
        EXPECT_TRUE(p.dirty());
    }
    EXPECT_EQ(slurp(path), before);
}

TEST_F(StoreFixture, FlushWritesOnlyWhenDirtyAndRetriesAfterAFailure) {
    FailingFiles files;
    Prefs p;
    PrefsFile f(path, files);
    f.open("", p);
    const int after_open = files.steps;
    EXPECT_TRUE(f.flush(p));
    EXPECT_EQ(files.steps, after_open);  // clean: nothing written
    EXPECT_FALSE(fs::exists(path));

    p.set_int("gold", 1);
    p.save();
    files.fail_at = files.steps + 2;  // the write of the temp file
    EXPECT_FALSE(f.flush(p));
    EXPECT_TRUE(p.dirty());
    EXPECT_FALSE(f.last_error().empty());
    EXPECT_FALSE(fs::exists(path + ".tmp"));  // cleaned up
    EXPECT_TRUE(f.flush(p)) << f.last_error();
    EXPECT_FALSE(p.dirty());
    EXPECT_TRUE(f.last_error().empty());
    EXPECT_EQ(reopen().get_int("gold"), 1);
}

// A save cut short at any of its steps, by an error or by a crash, leaves the old store or the new
// one, whole, for the next start.
TEST_F(StoreFixture, InterruptedSaveLeavesOldOrNewStore) {
    Prefs old_store;
    old_store.set_text("gold", "100");
    old_store.set_int("step", 3);
    Prefs new_store = old_store;
    new_store.set_text("gold", "250");
    new_store.set_int("cnt_gun8", 2);

    for (bool crash : {false, true}) {
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE((crash ? "crash at step " : "failure at step ") + std::to_string(step));
            write(old_store);
            FailingFiles files;
            Prefs p;
            PrefsFile f(path, files);
            ASSERT_EQ(f.open("", p).status, PrefsFile::Opened::Status::loaded);
            files.crash = crash;
            files.fail_at = files.steps + step;
            EXPECT_FALSE(f.write(new_store));

            Prefs back = reopen();
            EXPECT_TRUE(back.entries() == old_store.entries() || back.entries() == new_store.entries());
            // Until the rename, the old store is what stands.
            if (step <= 5) {
                EXPECT_EQ(back.entries(), old_store.entries());
            }
            EXPECT_FALSE(fs::exists(path + ".tmp"));  // a leftover temp is cleared at the next start
            EXPECT_FALSE(fs::exists(path + ".bad"));
        }
    }
}

TEST_F(StoreFixture, DamagedStoreIsMovedAsideAndTheGameStartsEmpty) {
    Prefs good;
    good.set_text("gold", "999");
    write(good);
    const std::string sealed = slurp(path);
    const std::string key = slurp(path + ".key");

    struct Case {
        const char* what;
        std::string data;
        bool other_key;
    };
    std::string flipped = sealed;
    flipped[flipped.size() / 2] ^= 0x01;
    std::string header = sealed;
    header[4] = 2;  // format version
    const Case cases[] = {
        {"a changed byte", flipped, false},
        {"truncated", sealed.substr(0, sealed.size() - 5), false},
        {"cut to a few bytes", sealed.substr(0, 10), false},
        {"empty", "", false},
        {"not a store", "just some text that is long enough to pass for a header", false},
        {"another format version", header, false},
        {"another key", sealed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tmp.dir);
        fs::create_directories(tmp.dir);
        spit(path, c.data);
        spit(path + ".key", c.other_key ? std::string(64, '7') + "\n" : key);

        Prefs p;
        p.set_int("left over", 1);
        PrefsFile f(path);
        auto o = f.open("", p);
        EXPECT_EQ(o.status, PrefsFile::Opened::Status::recovered);
        EXPECT_TRUE(p.entries().empty());
        EXPECT_EQ(o.moved_to, path + ".bad");
        EXPECT_NE(o.message.find(path + ".bad"), std::string::npos) << o.message;
        EXPECT_EQ(slurp(path + ".bad"), c.data);  // kept as it was
        EXPECT_FALSE(fs::exists(path));

        // The game goes on and saves; the damaged file stays aside.
        p.set_text("gold", "1");
        p.save();
        ASSERT_TRUE(f.flush(p));
        EXPECT_EQ(slurp(path + ".bad"), c.data);
        EXPECT_EQ(reopen().get_text("gold"), "1");
    }
}

TEST_F(StoreFixture, SecondDamageDoesNotOverwriteTheFirstOneAside) {
    spit(path, "garbage one");
    reopen(PrefsFile::Opened::Status::recovered);
    spit(path, "garbage two");
    Prefs p;
    PrefsFile f(path);
    auto o = f.open("", p);
    EXPECT_EQ(o.moved_to, path + ".bad.1");
    EXPECT_EQ(slurp(path + ".bad"), "garbage one");
    EXPECT_EQ(slurp(path + ".bad.1"), "garbage two");
}

TEST_F(StoreFixture, MissingOrBrokenKeyFileKeepsTheStoreAside) {
    Prefs good;
    good.set_int("step", 40);
    write(good);
    const std::string sealed = slurp(path);
    fs::remove(path + ".key");
    // With its key gone the store cannot be read; it is kept aside, never written over.
    Prefs p = reopen(PrefsFile::Opened::Status::recovered);
    EXPECT_EQ(slurp(path + ".bad"), sealed);
    EXPECT_TRUE(fs::exists(path + ".key"));

    spit(path + ".key", "not hex\n");
    reopen(PrefsFile::Opened::Status::fresh);
    EXPECT_EQ(slurp(path + ".key.bad"), "not hex\n");
    EXPECT_EQ(slurp(path + ".key").size(), 65u);
}

TEST(PrefsFileFormat, MalformedBodiesAreRefused) {
    Prefs::Map m{{"a", std::int32_t(1)}, {"b", std::string("x")}};
    std::string body = PrefsFile::serialise(m);
    ASSERT_EQ(PrefsFile::deserialise(body), m);
    EXPECT_FALSE(PrefsFile::deserialise(body + "z"));                       // trailing bytes
    EXPECT_FALSE(PrefsFile::deserialise(body.substr(0, body.size() - 1)));  // short
    std::string bad_type = body;
    bad_type[4] = 9;
    EXPECT_FALSE(PrefsFile::deserialise(bad_type));
    std::string huge_count = body;
    huge_count[3] = '\x7f';
    EXPECT_FALSE(PrefsFile::deserialise(huge_count));
}

// Readers that cache what they derive from the store (the damage model) rely on the revision
// moving with every change, and on two stores never sharing one.
TEST(PrefsRevision, MovesWithEveryChangeAndIsNeverShared) {
    engine::Prefs a, b;
    std::uint64_t r = a.revision();
    a.set_int("gold_lv", 1);
    EXPECT_NE(a.revision(), r);
    r = a.revision();
    (void)a.get_int("gold_lv");
    a.save();
    EXPECT_EQ(a.revision(), r);  // reads and save() are not changes
    for (auto change : std::initializer_list<std::function<void()>>{
             [&] { a.set_text("gold", "10"); }, [&] { a.set_u64("chatting_idx", 5); },
             [&] { a.delete_key("gold"); }, [&] { a.replace_all({}); }, [&] { a.delete_all(); }}) {
        change();
        EXPECT_NE(a.revision(), r);
        r = a.revision();
    }
    b.set_int("gold_lv", 1);
    EXPECT_NE(b.revision(), a.revision());
}

TEST(PrefsAtQuit, AChangeNeverSavedIsStillWrittenWhenTheGameQuits) {
    TempDir tmp;
    for (int run = 0; run < 2; ++run) {
        engine::Engine eng;
        eng.settings.set("data_dir", tmp.dir.string());
        auto opened = engine::install_real_services(eng, true);
        ASSERT_TRUE(opened.ok) << opened.message;
        if (run == 0) {
            eng.prefs.set_int("saved", 1);
            eng.prefs.save();
            eng.advance(0.1);  // written at the frame's end
            eng.prefs.set_int("unsaved", 2);  // never saved: written at quit
        } else {
            EXPECT_EQ(eng.prefs.get_int("saved"), 1);
            EXPECT_EQ(eng.prefs.get_int("unsaved"), 2);
        }
    }
}

// A disk that takes its time: every fsync waits until the test lets it through.
class SlowDisk : public FailingFiles {
public:
    bool sync(int h) override {
        std::unique_lock<std::mutex> lock(m);
        ++waiting;
        cv.notify_all();
        cv.wait(lock, [this] { return open_gate; });
        --waiting;
        return FailingFiles::sync(h);
    }
    void wait_for_a_sync() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return waiting > 0; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m);
        open_gate = true;
        cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
    int waiting = 0;
    bool open_gate = true;
};

TEST_F(StoreFixture, ASlowDiskNeverHoldsUpAFrameAndAFailedWriteIsTriedAgain) {
    SlowDisk disk;
    PrefsFile file(path, disk);
    Prefs prefs;
    file.open("", prefs);  // the key file's fsyncs go through; then the gate closes
    {
        std::lock_guard<std::mutex> lock(disk.m);
        disk.open_gate = false;
    }
    PrefsWriter writer(file);
    prefs.set_int("gold_lv", 3);
    prefs.save();
    writer.frame_end(prefs);  // hands the store over and returns while the disk is stuck
    disk.wait_for_a_sync();
    EXPECT_TRUE(writer.busy());
    EXPECT_FALSE(prefs.dirty());
    prefs.set_int("gold_lv", 4);
    prefs.save();
    writer.frame_end(prefs);  // a write is in flight: the change waits, still marked dirty
    EXPECT_TRUE(prefs.dirty());
    disk.open();
    EXPECT_TRUE(writer.finish(prefs));  // the first write, then the rest at once
    EXPECT_EQ(reopen().get_int("gold_lv"), 4);

    // A write that fails leaves the store dirty for the next frame, and the old file stands.
    disk.fail_at = disk.steps + 2;  // the temp file's write
    prefs.set_int("gold_lv", 5);
    prefs.save();
    writer.frame_end(prefs);
    while (writer.busy()) std::this_thread::yield();
    writer.frame_end(prefs);  // takes the failure in and hands the store over again
    EXPECT_TRUE(writer.finish(prefs));
    EXPECT_EQ(reopen().get_int("gold_lv"), 5);
}

// The writer is handed only what changed; what it writes is still the whole store, also after
// a write the main thread made itself at finish and after removals.
TEST_F(StoreFixture, EachHandOverWritesTheWholeStoreFromTheChanges) {
    PrefsFile file(path);
    Prefs prefs;
    file.open("", prefs);
    PrefsWriter writer(file, PrefsWriter::kAtCheckpoints);
    auto hand_over = [&] {
        prefs.save();
        prefs.checkpoint();
        writer.frame_end(prefs);
        while (writer.busy()) std::this_thread::yield();
        writer.frame_end(prefs);  // takes the result in
        EXPECT_EQ(reopen().entries(), prefs.entries());
    };
    prefs.set_int("gold_lv", 1);
    prefs.set_text("nick", "사수");
    hand_over();
    prefs.set_int("gold_lv", 2);
    prefs.set_u64("gold", 7);
    EXPECT_TRUE(writer.finish(prefs));  // written here, not by the thread
    prefs.delete_key("nick");
    hand_over();  // carries the changes from before finish too
    prefs.set_text("nick", "저격수");
    prefs.set_int("kill_count", 5);
    hand_over();
}

// Written behind: headless a save alone writes nothing until a checkpoint (or finish) asks; in a
// window at most once per period, the first save at once.
TEST_F(StoreFixture, WritesGoBehindTheSavesAtTheirPace) {
    PrefsFile file(path);
    Prefs prefs;
    file.open("", prefs);
    {
        PrefsWriter writer(file, PrefsWriter::kAtCheckpoints);
        for (int kill = 1; kill <= 100; ++kill) {
            prefs.set_int("kill_count", kill);
            prefs.save();
            writer.frame_end(prefs);
        }
        EXPECT_FALSE(writer.busy());
        EXPECT_FALSE(reopen(PrefsFile::Opened::Status::fresh).has_key("kill_count"));
        prefs.checkpoint();
        writer.frame_end(prefs);
        EXPECT_TRUE(writer.finish(prefs));
        EXPECT_EQ(reopen().get_int("kill_count"), 100);
        EXPECT_FALSE(prefs.checkpoint_due());
        prefs.set_int("kill_count", 101);
        prefs.save();
        EXPECT_TRUE(writer.finish(prefs));  // quit
        EXPECT_EQ(reopen().get_int("kill_count"), 101);
    }
    PrefsWriter window(file, 3600);
    prefs.set_int("kill_count", 102);
    prefs.save();
    window.frame_end(prefs);
    while (window.busy()) std::this_thread::yield();
    prefs.set_int("kill_count", 103);
    prefs.save();
    window.frame_end(prefs);
    while (window.busy()) std::this_thread::yield();
    EXPECT_EQ(reopen().get_int("kill_count"), 102);  // the second waits for its period
    EXPECT_TRUE(prefs.dirty());
}
