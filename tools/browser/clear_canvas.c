// A page that only clears its canvas, every frame, through the game's shell page: what the browser
// itself costs a frame, beside which the game's frames are measured, and a stand-in for the game
// when the page alone is checked.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;

static void frame(void) {
    double start = emscripten_get_now();
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.15f, 0.2f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EM_ASM({ (Module.frameTimes = Module.frameTimes || []).push($0); }, emscripten_get_now() - start);
}

int main(void) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    context = emscripten_webgl_create_context("#canvas", &a);
    if (context <= 0) {
        EM_ASM({ roadrotShowMessage('No WebGL 2', 'The context could not be made.'); });
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    EM_ASM({ if (Module.roadrotStarted) Module.roadrotStarted(); });
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
