// This thread's set of service platform components.
#include "services/platform/service_platform.h"

namespace services {

ServicePlatform& platform() {
  static thread_local ServicePlatform set;
  return set;
}

}  // namespace services
