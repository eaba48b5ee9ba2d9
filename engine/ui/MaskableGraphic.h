#pragma once
// A graphic that masks may clip; the flag is kept for the renderer. Main thread only.

#include "engine/ui/Graphic.h"

namespace engine {

class MaskableGraphic : public Graphic {
public:
    bool maskable = true;
};

}  // namespace engine
