#include "platform/ads/AdNetwork.h"
#include "platform/ads/simulated/SimulatedAdNetwork.h"

namespace nv {

// The one place a build picks its ad network: a real one is one more folder and this line.
AdNetwork& adNetwork() { return SimulatedAdNetwork::get(); }

}  // namespace nv
