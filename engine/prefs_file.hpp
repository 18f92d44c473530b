#pragma once
// The preference store on disk: the whole Prefs serialised and sealed with AES-256-GCM, replaced
// atomically on every write (temp file in the same folder, fsync, rename, fsync of the folder).
//
//   engine::PrefsFile file(data_dir + "/prefs.dat");
//   auto opened = file.open(settings.get_string("store_key"), app().prefs);
//   if (!opened.message.empty()) show(opened.message);
//   ...  // at the end of each frame and at quit:
//   file.flush(app().prefs);
//
// A file that is truncated, changed or sealed with another key is moved aside (never written
// over) and the game starts with an empty store. The key comes from the caller (a setting of 64
// hex digits) or from a key file of mode 0600 beside the store, made at first start. The key is
// never logged and never part of a message.
#include <array>
#include <chrono>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs.hpp"

namespace engine {

// The file operations the store uses, so tests can make any step fail.
class FileLayer {
public:
    virtual ~FileLayer() = default;

    enum class Read { ok, missing, error };
    virtual Read read_all(const std::string& path, std::string& out, std::string& error) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Creates or truncates `path` for writing with `mode`; returns a handle, or -1.
    virtual int open_write(const std::string& path, unsigned mode) = 0;
    virtual bool write_all(int handle, std::string_view data) = 0;
    virtual bool sync(int handle) = 0;
    virtual bool close(int handle) = 0;
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool sync_dir(const std::string& dir) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Text of the last failure (errno text).
    virtual std::string last_error() const = 0;
};

// The real thing, on POSIX calls.
FileLayer& posix_file_layer();

// Writes `data` to `path` the atomic way: `path`.tmp, fsync, rename, fsync of the folder.
// On failure the old file stands and the temp file is removed; `error` tells which step failed.
bool write_file_atomic(FileLayer& files, const std::string& path, std::string_view data, unsigned mode,
                       std::string& error);

class PrefsFile {
public:
    using Key = std::array<unsigned char, 32>;

    struct Opened {
        enum class Status {
            loaded,     // the store was read
            fresh,      // no store yet: starts empty
            recovered,  // the store was unreadable: moved aside, starts empty
            failed,     // nothing read and nothing will be written (bad key setting, unreadable file)
        } status = Status::fresh;
        std::string message;   // empty when loaded or fresh; otherwise for the player or operator
        std::string moved_to;  // where a bad file went
    };

    explicit PrefsFile(std::string path, FileLayer& files = posix_file_layer());

    // Takes the key from `key_hex` (64 hex digits) or, when it is empty, from the key file,
    // making one when there is none. Replaces the content of `into` with what the file holds
    // (or with nothing) and leaves it clean.
    Opened open(std::string_view key_hex, Prefs& into);

    // Writes the store when it is dirty and marks it clean; a failed write keeps it dirty so the
    // next frame tries again. True when nothing had to be written or the write succeeded.
    bool flush(Prefs& prefs);
    // Writes the store whatever its dirty flag says.
    bool write(const Prefs& prefs) { return write_entries(prefs.entries()); }
    bool write_entries(const Prefs::Map& entries);

    bool is_open() const { return writable_; }
    const std::string& path() const { return path_; }
    std::string key_path() const { return path_ + ".key"; }
    // Text of the last failed open, flush or write; empty after a success.
    const std::string& last_error() const { return error_; }

    // The sealed file form of a store, and back. Exposed for tests and benchmarks.
    static std::string seal(const Prefs::Map& entries, const Key& key);
    // Fails with a reason (never the key) when the data is short, foreign, changed or malformed.
    static std::optional<Prefs::Map> unseal(std::string_view data, const Key& key, std::string& why);

    static std::string serialise(const Prefs::Map& entries);
    static std::optional<Prefs::Map> deserialise(std::string_view data);

private:
    bool load_key(std::string_view key_hex, std::string& error);
    std::string move_aside(const std::string& file);

    std::string path_;
    FileLayer& files_;
    Key key_{};
    bool writable_ = false;
    std::string error_;
};

// Writes the store on a thread of its own, so that a slow disk (two fsyncs a write) never holds up
// a frame. At the end of a frame the main thread hands it a copy of a dirty store when no write is
// in flight, the store asked for a checkpoint or `every` seconds of real time have passed since the
// last hand-over, and marks the store clean; a write that failed makes the store dirty again and
// asks for a checkpoint, so the next frame tries once more. The file is replaced atomically as
// ever: a crash loses at most what was saved after the last completed write.
//
//   engine::PrefsWriter writer(file, 3.0);  // a window: at most every 3 s
//   engine::PrefsWriter writer(file, engine::PrefsWriter::kAtCheckpoints);  // headless
//   eng.on_frame_end = [&] { writer.frame_end(eng.prefs); };
//   ...
//   writer.finish(eng.prefs);  // at quit: the write in flight, then what is left, at once
class PrefsWriter {
public:
    // Only at checkpoints (and at finish).
    static constexpr double kAtCheckpoints = 1e300;

    // `every`: real seconds between writes that no checkpoint asked for; 0 writes at every frame end.
    explicit PrefsWriter(PrefsFile& file, double every = 0);
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Main thread.
    void frame_end(Prefs& prefs);
    // Waits for the write in flight and takes its result in; then writes the store at once if it
    // is dirty. True when everything is on disk.
    bool finish(Prefs& prefs);
    bool busy() const;
    // The store's revision that was last written whole (0: none yet).
    std::uint64_t written_revision() const { return written_; }

private:
    void run();
    void take_result(Prefs& prefs);

    PrefsFile& file_;
    double every_;
    struct State;
    std::unique_ptr<State> s_;
    std::uint64_t written_ = 0;
    // None before the first hand-over, which goes at once (the clock's zero is the machine's boot).
    std::optional<std::chrono::steady_clock::time_point> last_handed_;
};

// 64 hex digits to 32 bytes; nothing on any other text.
std::optional<PrefsFile::Key> parse_key_hex(std::string_view hex);

}  // namespace engine
