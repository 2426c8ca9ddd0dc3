#include "start_address.h"

namespace orvalune {

std::string startAddress([[maybe_unused]] const HostContext& context,
                         [[maybe_unused]] const WindowSettings& settings) {
#ifdef ORVALUNE_DEV_SERVER
  // Development builds open the front end's development server instead of the embedded
  // bundle, so an edit shows in the open window without a rebuild. Compiled out of the
  // delivered build, which holds neither this code nor the address.
  const DevServer& server = context.config.devServer;
  return "http://" + std::string(server.host) + ":" + std::to_string(server.port) +
         std::string(server.path);
#else
  return std::string(context.origin) + "/" + std::string(settings.entryDocument);
#endif
}

}  // namespace orvalune
