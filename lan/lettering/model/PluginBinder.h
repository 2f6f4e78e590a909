#pragma once
// Calls one export of a codec plug-in: load the library from the plug-in folder, look the
// export up, call it once, release the library. Nothing is cached between calls, so every
// design, character or exported file loads and releases its library once.
//
// A missing or unloadable library, a missing export, a library of another interface version
// (zvPluginAbi) or a path that cannot be built all mean the export is not called: Call answers
// nothing and the caller keeps its starting result. Nothing is shown or logged here.
//
// The folder is the program's own (the window hands in QCoreApplication::applicationDirPath());
// never the current folder, which whoever controls it could fill with code of their choosing.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "plugins/include/zv_plugin.h"

// The three library operations, behind an interface so that tests can count loads and
// releases. The default is dlopen(RTLD_NOW | RTLD_LOCAL) / dlsym / dlclose.
class PluginLoader {
 public:
  virtual ~PluginLoader() = default;
  virtual void* Load(const std::string& path) = 0;  // null when it cannot be loaded
  virtual void* Symbol(void* library, const char* name) = 0;
  virtual void Release(void* library) = 0;
};

PluginLoader& systemPluginLoader();

// One export of one library.
struct PluginExport {
  const char* library;
  const char* name;
};

class PluginBinder {
 public:
  // `loader` must outlive the binder; the default is systemPluginLoader().
  explicit PluginBinder(std::string folder, PluginLoader* loader = nullptr);

  const std::string& Folder() const { return folder_; }

  // folder + "/" + library, or nothing when the folder is empty or not absolute (a relative
  // folder would be looked up from the current folder), holds a zero byte, or the path would be
  // longer than the system takes (PATH_MAX).
  std::optional<std::string> LibraryPath(const char* library) const;

  // Calls `exportName` of `library` as a function of type Fn with `args`; the result byte, or
  // nothing when it was not called.
  template <typename Fn, typename... Args>
  std::optional<std::uint8_t> Call(const char* library, const char* exportName, Args&&... args) const {
    std::optional<std::uint8_t> result;
    withExport(library, exportName, [&](void* symbol) {
      result = reinterpret_cast<Fn>(symbol)(std::forward<Args>(args)...);
    });
    return result;
  }

  // True when the export could be called: the library loads from the folder, answers this
  // interface version and has the export. The library is loaded and released as for a call.
  bool Provides(PluginExport wanted) const {
    bool found = false;
    withExport(wanted.library, wanted.name, [&found](void*) { found = true; });
    return found;
  }

 private:
  // Loads the library, checks its interface version, looks the export up and hands it to
  // `use` (only when found), then releases the library.
  template <typename Use>
  void withExport(const char* library, const char* exportName, Use&& use) const {
    void* handle = nullptr;
    void* symbol = open(library, exportName, handle);
    if (symbol) use(symbol);
    if (handle) loader_->Release(handle);
  }
  // The export, or null; `handle` is set whenever a library was loaded.
  void* open(const char* library, const char* exportName, void*& handle) const;

  std::string folder_;
  PluginLoader* loader_;
};
