#pragma once
// The one OpenGL ES 3.0 context every draw uses: a surfaceless EGL display (no window, no display server, no
// /dev/dri needed; Mesa's llvmpipe draws where there is no GPU) with a context made current without a surface.
// Made on the main thread at the first draw; code that never draws never makes it. A machine where none can be
// made gets RenderContextError naming the packages to install, from that draw and every later one.

#include <stdexcept>
#include <string>

namespace engine {

class RenderContextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RenderContext {
public:
    // Makes the context current when it is not yet; throws RenderContextError when none can be made and
    // std::logic_error off the thread that made it.
    static void Ensure();
    static bool IsCreated();
    // "llvmpipe (LLVM ...)" or the GPU's name; empty before the context exists.
    static std::string RendererName();
};

}  // namespace engine
