#include "start_address.h"

namespace orvalune {

std::string devServerOrigin([[maybe_unused]] const HostContext& context) {
#ifdef ORVALUNE_DEV_SERVER
  // So an edit shows in the open window without a rebuild. Compiled out of the delivered
  // build, which holds neither this code nor the address.
  const DevServer& server = context.config.devServer;
  return "http://" + std::string(server.host) + ":" + std::to_string(server.port);
#else
  return {};
#endif
}

std::string pageOrigin(const HostContext& context) {
  std::string server = devServerOrigin(context);
  return server.empty() ? std::string(context.origin) : server;
}

std::string startAddress(const HostContext& context,
                         [[maybe_unused]] const WindowSettings& settings) {
#ifdef ORVALUNE_DEV_SERVER
  return devServerOrigin(context) + std::string(context.config.devServer.path);
#else
  return std::string(context.origin) + "/" + std::string(settings.entryDocument);
#endif
}

}  // namespace orvalune
