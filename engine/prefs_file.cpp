#include "engine/base/text.hpp"
#include "engine/prefs_file.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <cstring>
#include <memory>

#include "engine/base/log.hpp"

namespace engine {

namespace {

// File form: magic "IFPS", format version, 12-byte nonce, ciphertext, 16-byte tag. The magic
// and version are authenticated as associated data.
constexpr char kMagic[4] = {'I', 'F', 'P', 'S'};
constexpr unsigned char kVersion = 1;
constexpr std::size_t kHeader = sizeof kMagic + 1;
constexpr std::size_t kNonce = 12;
constexpr std::size_t kTag = 16;
constexpr unsigned kFileMode = 0600;

class PosixFiles final : public FileLayer {
public:
    Read read_all(const std::string& path, std::string& out, std::string& error) override {
        out.clear();
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return Read::missing;
            error = std::strerror(errno);
            return Read::error;
        }
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                error = std::strerror(errno);
                ::close(fd);
                return Read::error;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return Read::ok;
    }
    bool exists(const std::string& path) override {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0;
    }
    int open_write(const std::string& path, unsigned mode) override {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd < 0) note();
        return fd;
    }
    bool write_all(int fd, std::string_view data) override {
        while (!data.empty()) {
            ssize_t n = ::write(fd, data.data(), data.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return note();
            }
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    bool sync(int fd) override { return ::fsync(fd) == 0 || note(); }
    bool close(int fd) override { return ::close(fd) == 0 || note(); }
    bool rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 || note();
    }
    bool sync_dir(const std::string& dir) override {
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return note();
        bool ok = ::fsync(fd) == 0 || note();
        ::close(fd);
        return ok;
    }
    bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 || note(); }
    std::string last_error() const override { return error_; }

private:
    bool note() {
        error_ = std::strerror(errno);
        return false;
    }
    std::string error_;
};

std::string dir_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put_u64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct Reader {
    std::string_view data;
    bool ok = true;
    std::uint64_t take(int bytes) {
        if (data.size() < static_cast<std::size_t>(bytes)) {
            ok = false;
            data = {};
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t(static_cast<unsigned char>(data[i])) << (8 * i);
        data.remove_prefix(static_cast<std::size_t>(bytes));
        return v;
    }
    std::string_view bytes(std::uint64_t n) {
        if (data.size() < n) {
            ok = false;
            data = {};
            return {};
        }
        auto s = data.substr(0, n);
        data.remove_prefix(n);
        return s;
    }
};

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string key_to_hex(const PrefsFile::Key& key) {
    return hex_lower(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

}  // namespace

FileLayer& posix_file_layer() {
    static PosixFiles files;
    return files;
}

bool write_file_atomic(FileLayer& files, const std::string& path, std::string_view data, unsigned mode,
                       std::string& error) {
    const std::string tmp = path + ".tmp";
    auto fail = [&](const char* step, bool remove_tmp) {
        error = std::string(step) + " failed for " + tmp + ": " + files.last_error();
        if (remove_tmp) files.remove(tmp);
        return false;
    };
    int fd = files.open_write(tmp, mode);
    if (fd < 0) return fail("creating", false);
    if (!files.write_all(fd, data)) {
        files.close(fd);
        return fail("writing", true);
    }
    if (!files.sync(fd)) {
        files.close(fd);
        return fail("syncing", true);
    }
    if (!files.close(fd)) return fail("closing", true);
    if (!files.rename(tmp, path)) return fail("renaming", true);
    if (!files.sync_dir(dir_of(path))) {
        // The new file is in place; only its durability across a power cut is in doubt.
        error = "syncing the folder of " + path + " failed: " + files.last_error();
        return false;
    }
    return true;
}

std::optional<PrefsFile::Key> parse_key_hex(std::string_view hex) {
    if (hex.size() != 64) return std::nullopt;
    PrefsFile::Key key{};
    for (std::size_t i = 0; i < 32; ++i) {
        int hi = hex_value(hex[2 * i]), lo = hex_value(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        key[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return key;
}

// Body: entry count, then per entry a type byte (0 int32, 1 uint64, 2 text), the key and the value;
// integers little-endian, texts and keys as a 32-bit length and their bytes.
std::string PrefsFile::serialise(const Prefs::Map& entries) {
    std::string out;
    out.reserve(16 + entries.size() * 24);
    put_u32(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        auto* i = std::get_if<std::int32_t>(&value);
        auto* u = std::get_if<std::uint64_t>(&value);
        out.push_back(i ? 0 : u ? 1 : 2);
        put_u32(out, static_cast<std::uint32_t>(key.size()));
        out += key;
        if (i) {
            put_u32(out, static_cast<std::uint32_t>(*i));
        } else if (u) {
            put_u64(out, *u);
        } else {
            const auto& s = std::get<std::string>(value);
            put_u32(out, static_cast<std::uint32_t>(s.size()));
            out += s;
        }
    }
    return out;
}

std::optional<Prefs::Map> PrefsFile::deserialise(std::string_view data) {
    Reader r{data};
    std::uint64_t count = r.take(4);
    Prefs::Map out;
    for (std::uint64_t n = 0; n < count && r.ok; ++n) {
        std::uint64_t type = r.take(1);
        std::string key(r.bytes(r.take(4)));
        if (!r.ok) break;
        Prefs::Value value;
        if (type == 0) {
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.take(4)));
        } else if (type == 1) {
            value = r.take(8);
        } else if (type == 2) {
            value = std::string(r.bytes(r.take(4)));
        } else {
            return std::nullopt;
        }
        if (!r.ok || !out.emplace(std::move(key), std::move(value)).second) return std::nullopt;
    }
    if (!r.ok || !r.data.empty()) return std::nullopt;
    return out;
}

std::string PrefsFile::seal(const Prefs::Map& entries, const Key& key) {
    std::string plain = serialise(entries);
    std::string out(kHeader + kNonce + plain.size() + kTag, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(o, kMagic, sizeof kMagic);
    o[sizeof kMagic] = kVersion;
    unsigned char* nonce = o + kHeader;
    unsigned char* body = nonce + kNonce;
    if (RAND_bytes(nonce, kNonce) != 1) return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, o, static_cast<int>(kHeader)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), body, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), body + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, body + plain.size()) != 1) {
        return {};
    }
    OPENSSL_cleanse(plain.data(), plain.size());
    return out;
}

std::optional<Prefs::Map> PrefsFile::unseal(std::string_view data, const Key& key, std::string& why) {
    if (data.size() < kHeader + kNonce + kTag) {
        why = "it is too short (" + std::to_string(data.size()) + " bytes; truncated?)";
        return std::nullopt;
    }
    if (std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) {
        why = "it is not a preference store";
        return std::nullopt;
    }
    if (static_cast<unsigned char>(data[sizeof kMagic]) != kVersion) {
        why = "it has format version " + std::to_string(static_cast<unsigned char>(data[sizeof kMagic])) +
              ", which this build does not read";
        return std::nullopt;
    }
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    const unsigned char* nonce = d + kHeader;
    const unsigned char* body = nonce + kNonce;
    const std::size_t body_len = data.size() - kHeader - kNonce - kTag;
    std::string plain(body_len, '\0');
    auto* p = reinterpret_cast<unsigned char*>(plain.data());
    unsigned char tag[kTag];
    std::memcpy(tag, body + body_len, kTag);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, d, static_cast<int>(kHeader)) == 1 &&
              EVP_DecryptUpdate(ctx.get(), p, &len, body, static_cast<int>(body_len)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), p + len, &len) == 1;
    if (!ok) {
        why = "it does not decrypt: it was changed or damaged, or written with another key";
        return std::nullopt;
    }
    auto entries = deserialise(plain);
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!entries) {
        why = "its content is malformed";
        return std::nullopt;
    }
    return entries;
}

PrefsFile::PrefsFile(std::string path, FileLayer& files) : path_(std::move(path)), files_(files) {}

bool PrefsFile::load_key(std::string_view key_hex, std::string& error) {
    if (!key_hex.empty()) {
        auto key = parse_key_hex(key_hex);
        if (!key) {
            error = "the store_key setting must be 64 hex digits";
            return false;
        }
        key_ = *key;
        return true;
    }
    const std::string kp = key_path();
    if (files_.exists(kp + ".tmp")) files_.remove(kp + ".tmp");
    std::string text, read_error;
    switch (files_.read_all(kp, text, read_error)) {
        case FileLayer::Read::ok: {
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
                text.pop_back();
            auto key = parse_key_hex(text);
            OPENSSL_cleanse(text.data(), text.size());
            if (key) {
                key_ = *key;
                return true;
            }
            // A broken key file cannot open the store; keep it for inspection and start over.
            std::string moved = move_aside(kp);
            if (moved.empty()) {
                error = "the key file " + kp + " is malformed and could not be moved aside";
                return false;
            }
            log("preference store: the key file was malformed; moved aside to " + moved);
            break;
        }
        case FileLayer::Read::missing:
            break;
        case FileLayer::Read::error:
            error = "the key file " + kp + " cannot be read: " + read_error;
            return false;
    }
    if (RAND_bytes(key_.data(), static_cast<int>(key_.size())) != 1) {
        error = "no random key could be made";
        return false;
    }
    std::string hex = key_to_hex(key_) + "\n";
    std::string write_error;
    bool written = write_file_atomic(files_, kp, hex, kFileMode, write_error);
    OPENSSL_cleanse(hex.data(), hex.size());
    if (!written) {
        error = "the key file could not be written: " + write_error;
        return false;
    }
    return true;
}

std::string PrefsFile::move_aside(const std::string& file) {
    for (int n = 0; n < 1000; ++n) {
        std::string to = file + ".bad" + (n ? "." + std::to_string(n) : std::string());
        if (files_.exists(to)) continue;
        return files_.rename(file, to) ? to : std::string();
    }
    return {};
}

PrefsFile::Opened PrefsFile::open(std::string_view key_hex, Prefs& into) {
    Opened result;
    writable_ = false;
    error_.clear();
    into.replace_all({});
    into.clear_dirty();

    auto failed = [&](std::string message) {
        result.status = Opened::Status::failed;
        result.message = "The preference store cannot be used: " + message +
                         ". The game runs with an empty store and will not write it.";
        error_ = result.message;
        log(result.message);
        return result;
    };

    std::string key_error;
    if (!load_key(key_hex, key_error)) return failed(key_error);

    // A temp file left by a write that never finished: the store beside it is the last good one.
    const std::string tmp = path_ + ".tmp";
    if (files_.exists(tmp)) files_.remove(tmp);

    std::string data, read_error;
    switch (files_.read_all(path_, data, read_error)) {
        case FileLayer::Read::missing:
            writable_ = true;
            result.status = Opened::Status::fresh;
            return result;
        case FileLayer::Read::error:
            return failed(path_ + " cannot be read (" + read_error + ")");
        case FileLayer::Read::ok:
            break;
    }

    std::string why;
    if (auto entries = unseal(data, key_, why)) {
        into.replace_all(std::move(*entries));
        writable_ = true;
        result.status = Opened::Status::loaded;
        return result;
    }
    std::string moved = move_aside(path_);
    if (moved.empty()) return failed(path_ + " is unreadable (" + why + ") and could not be moved aside");
    writable_ = true;
    result.status = Opened::Status::recovered;
    result.moved_to = moved;
    result.message = "The preference store " + path_ + " could not be read: " + why + ". It was moved to " +
                     moved + " and the game starts with an empty store.";
    log(result.message);
    return result;
}

bool PrefsFile::write_entries(const Prefs::Map& entries) {
    if (!writable_) {
        error_ = "the preference store " + path_ + " is not open for writing";
        return false;
    }
    std::string sealed = seal(entries, key_);
    if (sealed.empty()) {
        error_ = "the preference store could not be encrypted";
        return false;
    }
    std::string write_error;
    if (!write_file_atomic(files_, path_, sealed, kFileMode, write_error)) {
        // The engine retries every frame: tell once per run of failures.
        if (error_.empty()) log("saving the preference store failed: " + write_error);
        error_ = "saving the preference store failed: " + write_error;
        return false;
    }
    error_.clear();
    return true;
}

bool PrefsFile::flush(Prefs& prefs) {
    if (!prefs.dirty()) return true;
    if (!write(prefs)) return false;
    prefs.clear_dirty();
    return true;
}

struct PrefsWriter::State {
    mutable std::mutex m;
    std::condition_variable cv;
    // What moved since the last hand-over, waiting for the thread, which keeps the store's copy
    // that it writes: a hand-over copies only what changed.
    std::optional<Prefs::Changes> job;
    Prefs::Map copy;  // the writing thread's
    std::uint64_t job_revision = 0;
    bool writing = false;
    bool done = false;  // a result waits for the main thread
    bool ok = false;
    std::uint64_t done_revision = 0;
    bool stop = false;
    std::thread thread;
};

PrefsWriter::PrefsWriter(PrefsFile& file, double every) : file_(file), every_(every), s_(std::make_unique<State>()) {
    s_->thread = std::thread([this] { run(); });
}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard<std::mutex> lock(s_->m);
        s_->stop = true;
    }
    s_->cv.notify_all();
    s_->thread.join();  // the write in flight ends first
}

void PrefsWriter::run() {
    std::unique_lock<std::mutex> lock(s_->m);
    for (;;) {
        s_->cv.wait(lock, [this] { return s_->stop || s_->job; });
        if (!s_->job) return;  // stopping with nothing to write
        Prefs::Changes changes = std::move(*s_->job);
        std::uint64_t revision = s_->job_revision;
        s_->job.reset();
        s_->writing = true;
        lock.unlock();
        Prefs::apply(s_->copy, std::move(changes));
        bool ok = file_.write_entries(s_->copy);
        lock.lock();
        s_->writing = false;
        s_->done = true;
        s_->ok = ok;
        s_->done_revision = revision;
        s_->cv.notify_all();
    }
}

bool PrefsWriter::busy() const {
    std::lock_guard<std::mutex> lock(s_->m);
    return s_->writing || s_->job.has_value();
}

void PrefsWriter::take_result(Prefs& prefs) {
    // Called with nothing in flight or under the lock's protection of `done`.
    if (!s_->done) return;
    s_->done = false;
    if (s_->ok) {
        written_ = s_->done_revision;
    } else {
        // Failed (logged by the file): tried again at the next frame.
        prefs.save();
        prefs.checkpoint();
    }
}

void PrefsWriter::frame_end(Prefs& prefs) {
    std::lock_guard<std::mutex> lock(s_->m);
    take_result(prefs);
    if (!prefs.dirty()) {
        prefs.clear_checkpoint();
        return;
    }
    if (s_->writing || s_->job) return;  // a checkpoint asked meanwhile waits for the next frame
    const auto now = std::chrono::steady_clock::now();
    if (!prefs.checkpoint_due() && every_ > 0 &&
        (every_ >= kAtCheckpoints ||
         (last_handed_ && now - *last_handed_ < std::chrono::duration<double>(every_))))
        return;
    s_->job = prefs.take_changes();
    s_->job_revision = prefs.revision();
    prefs.clear_dirty();
    prefs.clear_checkpoint();
    last_handed_ = now;
    s_->cv.notify_all();
}

bool PrefsWriter::finish(Prefs& prefs) {
    {
        std::unique_lock<std::mutex> lock(s_->m);
        s_->cv.wait(lock, [this] { return !s_->writing && !s_->job; });
        take_result(prefs);
    }
    if (!prefs.dirty()) return true;
    if (!file_.write(prefs)) return false;
    prefs.clear_dirty();
    prefs.clear_checkpoint();
    written_ = prefs.revision();
    return true;
}

}  // namespace engine
