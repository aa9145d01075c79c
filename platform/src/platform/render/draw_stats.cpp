/*
 * Measures what each frame costs and turns the figures into text. A Recorder takes a snapshot in
 * begin(), and in end() writes the difference to the FrameStats kept with the current Engine,
 * where last() finds it. The shown and logged flags live in the same place, and begin() reads them
 * to decide whether to run GPU queries. The two calls must come in pairs, with the OpenGL context
 * current.
 */
#include "platform/render/draw_stats.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "platform/core/engine.h"

namespace rr {
namespace {

struct State {
    FrameStats last;
    bool shown = false, logged = false;
};

State& st() {
    return Engine::current().part<State>();
}

// This clock stands still while the thread sleeps or waits, so time spent blocked on the display
// or the GPU driver does not count.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::string gpuText(const std::optional<double>& ms, const char* unit) {
    if (!ms) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", *ms, unit);
    return text;
}

// GL_GPU_DISJOINT_EXT: set when something (a power change, another context) threw the timings off.
constexpr GLenum kGpuDisjoint = 0x8FBB;

} // namespace

std::string FrameStats::overlayText() const {
    const gl::Counts& c = counts;
    char text[320];
    std::snprintf(text, sizeof text,
                  "draws %lld  triangles %lld\nfull-screen passes %lld\nstate changes %lld\n"
                  "programs %lld  textures %lld\nbuffers %lld  toggles %lld\ncpu %.2f ms  gpu %s",
                  static_cast<long long>(c.drawCalls), static_cast<long long>(c.triangles),
                  static_cast<long long>(c.fullScreenPasses), static_cast<long long>(c.stateChanges()),
                  static_cast<long long>(c.programBinds), static_cast<long long>(c.textureBinds),
                  static_cast<long long>(c.bufferBinds), static_cast<long long>(c.stateToggles), cpuMs,
                  gpuText(gpuMs, " ms").c_str());
    return text;
}

// The GPU time is given without a unit, because the space in " ms" would split the space-separated
// columns.
std::string FrameStats::logColumns() const {
    const gl::Counts& c = counts;
    char text[320];
    std::snprintf(
        text, sizeof text,
        "draws=%lld triangles=%lld state=%lld programs=%lld textures=%lld buffers=%lld toggles=%lld "
        "passes=%lld cpu_ms=%.3f gpu_ms=%s",
        static_cast<long long>(c.drawCalls), static_cast<long long>(c.triangles),
        static_cast<long long>(c.stateChanges()), static_cast<long long>(c.programBinds),
        static_cast<long long>(c.textureBinds), static_cast<long long>(c.bufferBinds),
        static_cast<long long>(c.stateToggles), static_cast<long long>(c.fullScreenPasses), cpuMs,
        gpuText(gpuMs, "").c_str());
    return text;
}

const FrameStats& DrawStats::last() {
    return st().last;
}
bool DrawStats::shown() {
    return st().shown;
}
void DrawStats::setShown(bool shown) {
    st().shown = shown;
}
bool DrawStats::logged() {
    return st().logged;
}
void DrawStats::setLogged(bool logged) {
    st().logged = logged;
}

// A few queries in turn: the one a frame begins is read only once the driver has its result in,
// and a frame whose turn comes while that query is still out goes untimed rather than wait.
struct DrawStats::Recorder::Timer {
    static constexpr size_t kQueries = 4;
    std::array<GLuint, kQueries> queries{};
    std::array<bool, kQueries> out{};
    size_t next = 0;
    bool timing = false;
    std::optional<double> latest;

    Timer() { gl::glGenQueries(static_cast<GLsizei>(kQueries), queries.data()); }
    ~Timer() { gl::glDeleteQueries(static_cast<GLsizei>(kQueries), queries.data()); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Oldest first, so the newest result in is the one kept.
    void collect() {
        // The queries form a ring, and next is the slot to be used next, so the oldest one still
        // out is found from there on. With next at 2 the order is 2, 3, 0, 1.
        for (size_t k = 0; k < kQueries; ++k) {
            const size_t i = (next + k) % kQueries;
            if (!out[i]) continue;
            GLuint ready = 0;
            gl::glGetQueryObjectuiv(queries[i], GL_QUERY_RESULT_AVAILABLE, &ready);
            if (!ready) break; // the later ones are not in either
            GLuint64 ns = 0;
            gl::glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &ns);
            out[i] = false;
            latest = static_cast<double>(ns) * 1e-6;
        }
        // Reading the flag also clears it, so one disturbance throws away the timing once and
        // later results count again.
        if (gl::timerCanBeDisjoint()) {
            GLint disjoint = 0;
            gl::glGetIntegerv(kGpuDisjoint, &disjoint);
            if (disjoint) latest.reset();
        }
    }
    // Results are collected first, so a query that has just come in can be used again in this same
    // frame. If the slot is still out, next stays where it is, which keeps the ring in order of
    // age.
    void begin() {
        collect();
        timing = !out[next];
        if (timing) gl::glBeginQuery(GL_TIME_ELAPSED, queries[next]);
    }
    void end() {
        if (!timing) return;
        gl::glEndQuery(GL_TIME_ELAPSED);
        out[next] = true;
        next = (next + 1) % kQueries;
        timing = false;
    }
};

// Defined here because the header only declares Timer, and unique_ptr needs the whole type to
// destroy it.
DrawStats::Recorder::Recorder() = default;
DrawStats::Recorder::~Recorder() = default;

void DrawStats::Recorder::begin() {
    const double now = threadCpuMs();
    // Runs from one begin() to the next, so it covers the previous whole frame, including work
    // outside the drawing: readings of 100 and 108.5 give 8.5 ms. The negative start value marks
    // that there is no earlier frame yet.
    if (cpuAtBegin_ >= 0) cpuMs_ = now - cpuAtBegin_;
    cpuAtBegin_ = now;
    before_ = gl::counts();
    // The timer's queries cost the driver a little: they run only while someone looks.
    const bool wanted = shown() || logged();
    // Created here rather than in the constructor because it makes OpenGL queries. Dropping it
    // when nobody looks also discards the latest result, so the GPU time starts again at "n/a".
    if (wanted && !timer_ && gl::hasTimer()) timer_ = std::make_unique<Timer>();
    if (!wanted) timer_.reset();
    if (timer_) timer_->begin();
}

void DrawStats::Recorder::end() {
    if (timer_) timer_->end();
    FrameStats& f = st().last;
    // The counters are running totals: 1200 draw calls at begin() and 1350 now make 150 for this
    // frame.
    f.counts = gl::counts() - before_;
    f.cpuMs = cpuMs_;
    f.gpuMs = timer_ ? timer_->latest : std::nullopt;
}

} // namespace rr
