#pragma once
// Counts the calls that ask the driver for its state (glGet*, glIsEnabled, glGetError, a
// framebuffer's status) through the table the renderers load OpenGL from (rr::gl): while a
// counter lives, each of those entries counts and then forwards to the driver's own.
#include <type_traits>

#include "platform/render/gl_api.h"

namespace rr::test {

class GlQueryCounter {
  public:
    GlQueryCounter() {
        count() = 0;
        (Wrap<&gl::glGetString>::install(), Wrap<&gl::glGetIntegerv>::install(),
         Wrap<&gl::glGetBooleanv>::install(), Wrap<&gl::glIsEnabled>::install(),
         Wrap<&gl::glGetError>::install(), Wrap<&gl::glGetShaderiv>::install(),
         Wrap<&gl::glGetProgramiv>::install(), Wrap<&gl::glGetUniformLocation>::install(),
         Wrap<&gl::glGetFramebufferAttachmentParameteriv>::install(),
         Wrap<&gl::glCheckFramebufferStatus>::install());
    }
    ~GlQueryCounter() {
        (Wrap<&gl::glGetString>::remove(), Wrap<&gl::glGetIntegerv>::remove(),
         Wrap<&gl::glGetBooleanv>::remove(), Wrap<&gl::glIsEnabled>::remove(),
         Wrap<&gl::glGetError>::remove(), Wrap<&gl::glGetShaderiv>::remove(),
         Wrap<&gl::glGetProgramiv>::remove(), Wrap<&gl::glGetUniformLocation>::remove(),
         Wrap<&gl::glGetFramebufferAttachmentParameteriv>::remove(),
         Wrap<&gl::glCheckFramebufferStatus>::remove());
    }
    GlQueryCounter(const GlQueryCounter&) = delete;
    GlQueryCounter& operator=(const GlQueryCounter&) = delete;

    // Queries since the counter was made.
    int queries() const { return count(); }

  private:
    static int& count() {
        static int n = 0;
        return n;
    }
    template <auto Slot, typename F = std::remove_pointer_t<decltype(Slot)>> struct Wrap;
    template <auto Slot, typename R, typename... A> struct Wrap<Slot, R (*)(A...)> {
        static inline R (*original)(A...) = nullptr;
        static R call(A... a) {
            ++count();
            return original(a...);
        }
        static void install() {
            original = *Slot;
            *Slot = &call;
        }
        static void remove() { *Slot = original; }
    };
};

} // namespace rr::test
