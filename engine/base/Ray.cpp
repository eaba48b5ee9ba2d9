/*
 * Formats a ray by joining its two vectors' text.
 */
#include "engine/base/Ray.h"

namespace engine {

std::string Ray::ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }

}  // namespace engine
