/*
 * Makes one surfaceless OpenGL ES context for the process on the first call to Ensure and
 * remembers how that went. Ensure is the gate: it runs Make at most once, keeps the error text and
 * the calling thread in the shared ContextState, and from then on returns, or throws for a wrong
 * thread or a failed attempt. The other two calls read that state and never make a context.
 */
#include "engine/render/RenderContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <thread>

namespace engine {

namespace {

constexpr const char* kPackages = "libegl1, libegl-mesa0, libgles2 and libgl1-mesa-dri (scripts/setup.sh installs them)";

struct ContextState {
    bool tried = false;
    bool ok = false;
    std::string error;
    std::thread::id owner;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};
ContextState& State() {
    static ContextState s;
    return s;
}

std::string Hex(EGLint code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04x", static_cast<unsigned>(code));
    return buf;
}

// Returns an empty string on success, else the reason. The steps build on each other: the
// extension string, asked for without a display, must list the platform before such a display is
// requested, and the API is bound before eglCreateContext, which creates for the bound API.
std::string Make(ContextState& s) {
    const auto* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || std::string(extensions).find("EGL_MESA_platform_surfaceless") == std::string::npos)
        return "the EGL library offers no surfaceless platform";
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return "eglGetPlatformDisplayEXT is missing";
    s.display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (s.display == EGL_NO_DISPLAY) return "no surfaceless EGL display";
    EGLint major = 0, minor = 0;
    if (!eglInitialize(s.display, &major, &minor)) return "eglInitialize failed (" + Hex(eglGetError()) + ")";
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return "OpenGL ES is not offered (" + Hex(eglGetError()) + ")";
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    s.context = eglCreateContext(s.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (s.context == EGL_NO_CONTEXT) return "no OpenGL ES 3.0 context (" + Hex(eglGetError()) + ")";
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context))
        return "the context cannot be made current without a surface (" + Hex(eglGetError()) + ")";
    return {};
}

}  // namespace

void RenderContext::Ensure() {
    ContextState& s = State();
    if (s.ok) {
        if (std::this_thread::get_id() != s.owner)
            throw std::logic_error("rendering is for the thread that made the render context");
        return;
    }
    if (!s.tried) {
        // Set before Make runs, so a failure is final: later calls skip the attempt and throw the
        // stored reason again.
        s.tried = true;
        s.error = Make(s);
        s.ok = s.error.empty();
        s.owner = std::this_thread::get_id();
        if (s.ok) return;
    }
    throw RenderContextError("no OpenGL ES 3.0 render context could be made: " + s.error + "; install " + kPackages);
}

bool RenderContext::IsCreated() { return State().ok; }

std::string RenderContext::RendererName() {
    if (!State().ok) return {};
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace engine
