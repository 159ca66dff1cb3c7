// Placeholder until this subsystem lands; its owner replaces this file.
#include "platform/Subsystems.h"
namespace nv::detail {
void inputFrameStep() {}
}  // namespace nv::detail
