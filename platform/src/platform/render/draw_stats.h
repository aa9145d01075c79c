#pragma once
// What each frame of the window cost: its draw calls, triangles, state changes and full-screen
// passes (counted by the OpenGL table, gl_api.h), the main thread's CPU time over the frame, and
// the GPU's time on its drawing where the driver has a timer. `--stats` and the developer's F3
// show them on screen (ui/stats_overlay.h), and `--stats` writes them into the frame log.
//
// The GPU's time is read a few frames late: each frame's timer query is asked for its result only
// once the driver says it is in, so the frame never waits for the GPU. It reads "n/a" where the
// driver has no timer, until the first result arrives, and after an ES disjoint operation.
#include <memory>
#include <optional>
#include <string>

#include "platform/render/gl_api.h"

namespace rr {

struct FrameStats {
    gl::Counts counts;           // the frame's drawing, the 3D scene and the interface alike
    double cpuMs = 0;            // the main thread's CPU time over the last whole frame
    std::optional<double> gpuMs; // the newest GPU timing in (a few frames old); none: n/a

    // The overlay's lines, short enough for a phone held upright.
    std::string overlayText() const;
    // The frame log's figures after a frame's time: name=value pairs, space-separated.
    std::string logColumns() const;
};

class DrawStats {
  public:
    // The last frame the window drew (all zero before the first).
    static const FrameStats& last();
    // Whether the overlay shows, from --stats or the developer's key.
    static bool shown();
    static void setShown(bool shown);
    // Whether the frame log takes the figures (--stats): they are then measured with the overlay hidden too.
    static bool logged();
    static void setLogged(bool logged);

    // Measures the frames of one OpenGL context: begin() before its drawing, end() after it.
    class Recorder {
      public:
        Recorder();
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;
        void begin();
        void end();

      private:
        struct Timer;
        std::unique_ptr<Timer> timer_;
        gl::Counts before_;
        double cpuAtBegin_ = -1;
        double cpuMs_ = 0;
    };
};

} // namespace rr
