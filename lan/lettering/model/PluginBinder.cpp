// Loading a codec plug-in for one call: dlopen on an absolute path, the interface version
// check, the export, dlclose.
#include "lan/lettering/model/PluginBinder.h"

#include <dlfcn.h>

#include <climits>

namespace {

class SystemPluginLoader final : public PluginLoader {
 public:
  // RTLD_NOW: a library with a missing dependency fails here, not in the middle of a call.
  // RTLD_LOCAL: its symbols never stand in for another library's.
  void* Load(const std::string& path) override { return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
  void* Symbol(void* library, const char* name) override { return ::dlsym(library, name); }
  void Release(void* library) override { ::dlclose(library); }
};

}  // namespace

PluginLoader& systemPluginLoader() {
  static SystemPluginLoader loader;
  return loader;
}

PluginBinder::PluginBinder(std::string folder, PluginLoader* loader)
    : folder_(std::move(folder)), loader_(loader ? loader : &systemPluginLoader()) {}

std::optional<std::string> PluginBinder::LibraryPath(const char* library) const {
  // Only an absolute folder: dlopen resolves a relative path that holds a "/" against the
  // current folder, and the plug-ins come from the program's own folder, never from there.
  if (folder_.empty() || folder_.front() != '/') return std::nullopt;
  // A zero byte would end the path early, so dlopen would open another file than this one.
  if (folder_.find('\0') != std::string::npos) return std::nullopt;
  if (library == nullptr || *library == '\0') return std::nullopt;
  std::string path;
  path.reserve(folder_.size() + 1 + std::char_traits<char>::length(library));
  path.append(folder_).append(1, '/').append(library);
  // PATH_MAX counts the terminating zero byte.
  if (path.size() > static_cast<std::size_t>(PATH_MAX - 1)) return std::nullopt;
  return path;
}

void* PluginBinder::open(const char* library, const char* exportName, void*& handle) const {
  handle = nullptr;
  const std::optional<std::string> path = LibraryPath(library);
  if (!path) return nullptr;
  handle = loader_->Load(*path);
  if (handle == nullptr) return nullptr;
  // A library of another interface version counts as one without the export.
  const auto abi = reinterpret_cast<ZvPluginAbiFn>(loader_->Symbol(handle, "zvPluginAbi"));
  if (abi == nullptr || abi() != ZV_PLUGIN_ABI) return nullptr;
  return loader_->Symbol(handle, exportName);
}
