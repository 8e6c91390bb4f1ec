/*
 * Runs a PulseAudio main loop on a thread of its own and feeds it through a small block of shared
 * state. A caller sets flags under the mutex and rings an eventfd; the loop wakes, takes the flags
 * and starts the sounds. A Session on that thread decodes the files, uploads them when the
 * connection becomes ready, and follows each sound until the server reports its end. Its
 * PulseAudio objects are touched on that thread alone, so they need no lock. On a stop the Session
 * goes first, then the loop, and only then is the caller told that the thread is done.
 */
#include "media/CuePlayer.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/scache.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/volume.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kiemurala {

// What the caller's thread and the player's thread share. The player's thread
// holds it too, so that a thread left behind by stop() never outlives it.
struct CuePlayer::Shared {
    // Non-blocking, so that rung() can read until nothing is left without hanging the loop. If
    // eventfd() fails, `bell` is negative and serve() starts no loop.
    Shared() : bell(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Shared() {
        if (bell >= 0) ::close(bell);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // Rung after each change below; the player's thread listens to it beside
    // the sound server's connection.
    void ring() const {
        // An eventfd adds up what is written to it, so several rings before the thread wakes
        // become one wake-up. What is wanted lies in the flags, not in the count.
        const std::uint64_t one = 1;
        if (bell >= 0) (void)!::write(bell, &one, sizeof one);
    }

    const int bell;
    std::mutex mutex;
    std::condition_variable finished;  // the thread has let go of the server
    // A flag per slot, not a queue: two plays of a slot before the thread wakes make one.
    std::array<bool, Slots> wanted{};  // plays asked for and not yet started
    // Never cleared once set: a stopped player does not start again.
    bool stopping = false;
    // Set by serve() as its last act, after the Session and the loop are gone; stop() waits for
    // it.
    bool done = false;
    bool ready = false;
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* ApplicationName = "Kiemurala";
constexpr const char* ApplicationId = "fi.kiemurala.Kiemurala";

// Says once in the program's life that the cues cannot be heard.
void reportSilence(const char* why) {
    static std::atomic<bool> reported{false};
    // The exchange lets exactly one caller through, even if two players' threads fail at the same
    // moment.
    if (reported.exchange(true)) return;
    std::fprintf(stderr, "kiemurala: äänet eivät kuulu: ei yhteyttä äänipalvelimeen (%s)\n", why);
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Builds the number from its last byte down to its first: 44 AC 00 00 gives 0xAC44 = 44100. The
// caller makes sure that `size` bytes, at most 4, lie at `at`.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// A WAV file's samples as the server takes them.
struct Sound {
    pa_sample_spec spec{};
    std::string samples;
};

// Walks a RIFF/WAVE file's chunks for its format and its samples: 8- or 16-bit
// PCM, one or two channels.
std::optional<Sound> decodeWave(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    std::optional<pa_sample_spec> spec;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // Compared by subtraction: `body` is at most bytes.size() by the loop's condition, so this
        // cannot wrap. A chunk that claims more than the file holds makes the whole file refused.
        if (size > bytes.size() - body) return std::nullopt;
        if (id == "fmt ") {
            // The fields read below reach byte 16 of the chunk, and format 1 is plain PCM; any
            // other coding is refused.
            if (size < 16 || littleEndian(bytes, body, 2) != 1) return std::nullopt;
            const std::uint32_t channels = littleEndian(bytes, body + 2, 2);
            const std::uint32_t rate = littleEndian(bytes, body + 4, 4);
            const std::uint32_t bits = littleEndian(bytes, body + 14, 2);
            if (channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return std::nullopt;
            spec = pa_sample_spec{bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, rate, static_cast<std::uint8_t>(channels)};
            // The rate comes straight from the file. pa_frame_size() below needs a valid format,
            // as its result is used as a divisor.
            if (!pa_sample_spec_valid(&*spec)) return std::nullopt;
        } else if (id == "data") {
            // The samples mean nothing without a format, so a file whose "data" comes before its
            // "fmt " is refused.
            if (!spec) return std::nullopt;
            const std::size_t frame = pa_frame_size(&*spec);
            // Drops a broken frame at the end, since a stream is written in whole frames: 1003
            // bytes of 16-bit stereo, at 4 bytes a frame, become 1000.
            Sound sound{*spec, bytes.substr(body, size - size % frame)};
            if (sound.samples.empty()) return std::nullopt;
            return sound;
        }
        // Chunks start at even offsets, so an odd one is followed by a padding byte: a body of 5
        // bytes moves on by 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// The player's thread: its main loop, its connection and what it has handed
// to the server. Everything here runs on that thread.
class Session {
public:
    Session(pa_mainloop* loop, std::shared_ptr<CuePlayer::Shared> shared,
            const std::array<std::string, CuePlayer::Slots>& files)
        : loop_(loop), shared_(std::move(shared)) {
        for (std::size_t slot = 0; slot < files.size(); ++slot) {
            Cue& cue = cues_[slot];
            // Set for every slot, even one whose file cannot be read. Such a cue keeps no `sound`:
            // uploadAll() passes over it and ready() does not wait for it.
            cue.session = this;
            const std::optional<std::string> bytes = readFile(files[slot]);
            if (!bytes) continue;
            cue.sound = decodeWave(*bytes);
            cue.name = CuePlayer::sampleName(files[slot], *bytes);
        }
        pa_mainloop_api* api = pa_mainloop_get_api(loop_);
        // From here on the loop holds a pointer to this Session, and later pointers to its cues as
        // well, which is why a Session can be neither copied nor moved.
        bell_ = api->io_new(api, shared_->bell, PA_IO_EVENT_INPUT, &Session::rung, this);
    }
    ~Session() {
        disconnect();
        if (bell_) pa_mainloop_get_api(loop_)->io_free(bell_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void connect() {
        // failed() leaves the old context in place, so it is let go of here before a new one is
        // made.
        disconnect();
        // Noted before anything can fail, so that a failed attempt also counts towards the pause
        // before the next.
        attempted_ = Clock::now();
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, ApplicationName);
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, ApplicationId);
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, ApplicationId);
        context_ = pa_context_new_with_proplist(pa_mainloop_get_api(loop_), ApplicationName, properties);
        pa_proplist_free(properties);
        if (!context_) {
            reportSilence("no memory");
            return;
        }
        // The callbacks are set before connecting so that no change of state is missed; reaching
        // READY is what starts the uploads.
        pa_context_set_state_callback(context_, &Session::contextChanged, this);
        pa_context_set_subscribe_callback(context_, &Session::sinkInputEvent, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) failed();
    }

private:
    // One slot's sound and how far it has come. PulseAudio's callbacks get a pointer to the Cue,
    // and `session` leads them back to the rest.
    struct Cue {
        Session* session = nullptr;
        std::optional<Sound> sound;
        std::string name;
        pa_stream* upload = nullptr;
        std::size_t written = 0;
        bool uploaded = false;
        // True from the moment a play is asked for, while `sinkInput` is known only once the
        // server has answered. Between the two, the cue already counts as sounding and a second
        // play is dropped.
        bool sounding = false;
        std::uint32_t sinkInput = PA_INVALID_INDEX;
    };

    bool ready() const {
        return live() && std::all_of(cues_.begin(), cues_.end(), [](const Cue& cue) { return cue.uploaded || !cue.sound; });
    }
    bool live() const { return context_ && !dead_ && pa_context_get_state(context_) == PA_CONTEXT_READY; }

    // Copies the thread's own view to where CuePlayer::ready() can read it, so it must be called
    // after a change that ready() depends on.
    void publish() {
        std::lock_guard lock(shared_->mutex);
        shared_->ready = ready() && !shared_->stopping;
    }

    // The bell: plays to start, or the end.
    static void rung(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* userdata) {
        auto* self = static_cast<Session*>(userdata);
        std::uint64_t count = 0;
        // The first read empties the counter and the next one fails, as the descriptor does not
        // block. A count left behind would wake the loop again and again.
        while (::read(fd, &count, sizeof count) > 0) {
        }
        std::array<bool, CuePlayer::Slots> wanted{};
        bool stopping = false;
        {
            std::lock_guard lock(self->shared_->mutex);
            // Takes the flags and clears them in one step under the lock, so a play asked for
            // after this rings for a new round. The lock is released before any call to
            // PulseAudio, so callers never wait for those.
            wanted = std::exchange(self->shared_->wanted, {});
            stopping = self->shared_->stopping;
        }
        // A stop wins over plays taken in the same round: they are not started.
        if (stopping) {
            pa_mainloop_quit(self->loop_, 0);
            return;
        }
        for (std::size_t slot = 0; slot < wanted.size(); ++slot)
            if (wanted[slot]) self->play(slot);
    }

    void play(std::size_t slot) {
        if (!live()) {
            // Gone, or never there: try again now and then; this play is lost.
            const bool connecting = context_ && !dead_;
            if (!connecting && Clock::now() - attempted_ >= CuePlayer::RetryAfter) connect();
            return;
        }
        Cue& cue = cues_[slot];
        // Not yet uploaded, or still sounding: the play is dropped, not kept for later.
        if (!cue.uploaded || cue.sounding) return;
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
        pa_operation* operation = pa_context_play_sample_with_proplist(context_, cue.name.c_str(), nullptr, PA_VOLUME_NORM,
                                                                       properties, &Session::started, &cue);
        pa_proplist_free(properties);
        if (!operation) return;
        pa_operation_unref(operation);
        // Set here although the answer comes later: started() runs from the main loop, so not
        // before this function has returned.
        cue.sounding = true;
        cue.sinkInput = PA_INVALID_INDEX;
    }

    // The server's answer to a play: the sound's stream, or none.
    static void started(pa_context*, std::uint32_t index, void* userdata) {
        auto* cue = static_cast<Cue*>(userdata);
        // The server refused the play, so no end of a stream will follow; the cue is freed for the
        // next play here.
        if (index == PA_INVALID_INDEX)
            cue->sounding = false;
        else
            cue->sinkInput = index;
    }

    // A stream that ended may be a cue's: it may sound again.
    static void sinkInputEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index, void* userdata) {
        // Events arrive for the streams of other programs too. Only removals matter, and the index
        // below picks out the cue's own stream.
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT ||
            (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_REMOVE)
            return;
        for (Cue& cue : static_cast<Session*>(userdata)->cues_)
            if (cue.sounding && cue.sinkInput == index) {
                cue.sounding = false;
                cue.sinkInput = PA_INVALID_INDEX;
            }
    }

    static void contextChanged(pa_context* context, void* userdata) {
        auto* self = static_cast<Session*>(userdata);
        switch (pa_context_get_state(context)) {
            case PA_CONTEXT_READY:
                self->uploadAll();
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                self->failed();
                break;
            default:
                break;
        }
        self->publish();
    }

    // May run inside the context's own callback, so it marks the context dead and does not free
    // it; the next connect() or the destructor does that. No end of a stream will be reported any
    // more, so the cues' sounding marks are cleared here.
    void failed() {
        reportSilence(context_ ? pa_strerror(pa_context_errno(context_)) : "no connection");
        dead_ = true;
        for (Cue& cue : cues_) {
            cue.sounding = false;
            cue.sinkInput = PA_INVALID_INDEX;
        }
        publish();
    }

    void uploadAll() {
        // Asked for before any upload, so that the server already reports ended streams when the
        // first cue can be played. Without those reports a cue would stay marked as sounding after
        // its first play.
        if (pa_operation* operation = pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
            pa_operation_unref(operation);
        for (Cue& cue : cues_) {
            if (!cue.sound) continue;
            pa_proplist* properties = pa_proplist_new();
            pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
            // The stream's name becomes the sample's name in the server's cache, and play() asks
            // for the sound by that same name.
            cue.upload = pa_stream_new_with_proplist(context_, cue.name.c_str(), &cue.sound->spec, nullptr, properties);
            pa_proplist_free(properties);
            if (!cue.upload) continue;
            cue.written = 0;
            pa_stream_set_state_callback(cue.upload, &Session::uploadChanged, &cue);
            pa_stream_set_write_callback(cue.upload, &Session::uploadWanted, &cue);
            if (pa_stream_connect_upload(cue.upload, cue.sound->samples.size()) < 0) dropUpload(cue);
        }
    }

    // The server asks for the sound's samples, all of them in one go or a part at a time.
    static void uploadWanted(pa_stream* stream, std::size_t bytes, void* userdata) {
        auto* cue = static_cast<Cue*>(userdata);
        const std::string& samples = cue->sound->samples;
        // Never more than what is left: if the server asks for 4000 bytes with 1500 to go, 1500
        // are written.
        const std::size_t part = std::min(bytes, samples.size() - cue->written);
        if (part > 0 && pa_stream_write(stream, samples.data() + cue->written, part, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            cue->session->dropUpload(*cue);
            return;
        }
        cue->written += part;
        if (cue->written == samples.size()) {
            // Everything is written, so further requests are not wanted; finishing then makes the
            // stream end, which uploadChanged() sees as TERMINATED.
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            if (pa_stream_finish_upload(stream) < 0) cue->session->dropUpload(*cue);
        }
    }

    // An upload ends as its stream does: finished, the server holds the sound.
    static void uploadChanged(pa_stream* stream, void* userdata) {
        auto* cue = static_cast<Cue*>(userdata);
        switch (pa_stream_get_state(stream)) {
            case PA_STREAM_TERMINATED:
                // A stream may also end early; only one whose samples were all written counts as
                // held by the server.
                cue->uploaded = cue->written == cue->sound->samples.size();
                cue->session->dropUpload(*cue);
                cue->session->publish();
                break;
            case PA_STREAM_FAILED:
                cue->session->dropUpload(*cue);
                break;
            default:
                break;
        }
    }

    void dropUpload(Cue& cue) {
        if (!cue.upload) return;
        // The callbacks go first, or the disconnect below could call uploadChanged() for a stream
        // that is being given up.
        pa_stream_set_state_callback(cue.upload, nullptr, nullptr);
        pa_stream_set_write_callback(cue.upload, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(cue.upload))) pa_stream_disconnect(cue.upload);
        pa_stream_unref(cue.upload);
        cue.upload = nullptr;
    }

    // Brings the Session back to its state before connect(). Uploads go before the context they
    // belong to, and each cue must be uploaded again over the next connection.
    void disconnect() {
        for (Cue& cue : cues_) {
            dropUpload(cue);
            cue.uploaded = false;
            cue.sounding = false;
            cue.sinkInput = PA_INVALID_INDEX;
        }
        if (context_) {
            // Disconnecting changes the context's state; with the callback still set,
            // contextChanged() would take this wanted end for a failure and report it.
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_set_subscribe_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        dead_ = false;
    }

    pa_mainloop* loop_;
    std::shared_ptr<CuePlayer::Shared> shared_;
    pa_io_event* bell_ = nullptr;
    std::array<Cue, CuePlayer::Slots> cues_;
    pa_context* context_ = nullptr;
    // The connection has failed but `context_` is still held. live() checks it, so nothing more is
    // asked of that context.
    bool dead_ = false;
    Clock::time_point attempted_{};
};

// The player's thread: connects, then plays what is asked until stopped.
void serve(const std::shared_ptr<CuePlayer::Shared>& shared, const std::array<std::string, CuePlayer::Slots>& files) {
    bool stopped = false;
    {
        std::lock_guard lock(shared->mutex);
        stopped = shared->stopping;
    }
    // A player stopped before its thread got going opens no connection. Without a bell the loop
    // could not be woken, so none is made.
    pa_mainloop* loop = stopped || shared->bell < 0 ? nullptr : pa_mainloop_new();
    if (!loop && !stopped) reportSilence("no main loop");
    if (loop) {
        {
            // The inner block ends the Session before the loop is freed, because its destructor
            // still uses the loop to free the bell's event and the context.
            Session session(loop, shared, files);
            session.connect();
            // Whatever was asked before the loop ran, and a stop, are heard at once.
            shared->ring();
            (void)pa_mainloop_run(loop, nullptr);
        }
        pa_mainloop_free(loop);
    }
    // Reached on every path, also when there was no loop, so that stop() does not wait out its
    // full time for nothing.
    std::lock_guard lock(shared->mutex);
    shared->ready = false;
    shared->done = true;
    shared->finished.notify_all();
}

}  // namespace

CuePlayer::CuePlayer(std::array<std::string, Slots> files) : shared_(std::make_shared<Shared>()) {
    // The thread gets its own reference to the shared state and its own file names, and nothing of
    // `this`: if stop() detaches it, it may outlive the player.
    thread_ = std::thread([shared = shared_, files = std::move(files)] { serve(shared, files); });
}

CuePlayer::~CuePlayer() {
    stop();
}

void CuePlayer::play(std::size_t slot) {
    if (slot >= Slots) return;
    {
        std::lock_guard lock(shared_->mutex);
        // After a stop nobody would take the flag, so none is set.
        if (shared_->stopping) return;
        shared_->wanted[slot] = true;
    }
    shared_->ring();
}

void CuePlayer::stop() {
    // A second call, such as the destructor's after an explicit stop(), finds the thread already
    // joined or detached and does nothing.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->ring();
    std::unique_lock lock(shared_->mutex);
    // The condition is also checked before waiting, so a thread that finished earlier is not
    // missed. It is false only when MostWait ran out.
    const bool done = shared_->finished.wait_for(lock, MostWait, [this] { return shared_->done; });
    lock.unlock();
    if (done)
        thread_.join();
    else
        thread_.detach();
}

bool CuePlayer::ready() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->ready;
}

std::string CuePlayer::sampleName(const std::string& path, const std::string& bytes) {
    // FNV-1a, 64 bits: enough to tell versions of one file apart.
    std::uint64_t digest = 14695981039346656037ull;
    // The cast keeps bytes from 0x80 up from being sign-extended, which would change the upper
    // bits of the digest.
    for (const char byte : bytes) digest = (digest ^ static_cast<std::uint8_t>(byte)) * 1099511628211ull;
    const std::size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: sounds/pop.wav gives "kiemurala-pop-" and 16 hexadecimal
    // digits. The folder plays no part, so the same file in two places has one name.
    if (const std::size_t dot = file.find_last_of('.'); dot != std::string::npos) file.erase(dot);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return "kiemurala-" + file + "-" + hex;
}

}  // namespace kiemurala
