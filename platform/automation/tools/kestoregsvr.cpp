// kestoregsvr [-u] <library.so>: registers (or with -u unregisters) an in-process server
// by calling its DllRegisterServer (DllUnregisterServer). --help describes it.
#include <automation/Activation.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// usage prints this line to stderr, and help prints it to stdout.
constexpr const char* kUsage = "usage: kestoregsvr [-u] <library.so>\n";

int usage() {
  std::fputs(kUsage, stderr);
  // Exit codes: 2 for bad arguments, 1 when loading, finding the entry or the call fails, and 0 on
  // success.
  return 2;
}

int help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\n"
      "Registers an in-process server library for the current user by calling its\n"
      "DllRegisterServer: its classes are then found by name and class id. The registry\n"
      "is kept under $KESTO_ROOT (default ~/.local/share/kesto).\n"
      "\n"
      "  -u          unregister instead (DllUnregisterServer)\n"
      "  -h, --help  this text\n",
      stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  const char* library = nullptr;
  for (int i = 1; i < argc; ++i) {
    // Help is honoured only if no earlier argument was refused, since the loop returns on the
    // first bad one.
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return help();
    // A second -u, a second library, or any other argument starting with a dash falls through to
    // usage.
    if (std::strcmp(argv[i], "-u") == 0 && !unregister)
      unregister = true;
    else if (!library && argv[i][0] != '-')
      library = argv[i];
    else
      return usage();
  }
  if (!library) return usage();

  // An absolute path, so that dlopen loads this very file and the server registers it.
  std::error_code ec;
  // The error_code overload reports failure without throwing.
  const std::string path = std::filesystem::absolute(library, ec).string();
  // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than during
  // the call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "kestoregsvr: cannot load %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, entry));
  if (!fn) {
    std::fprintf(stderr, "kestoregsvr: %s has no %s\n", path.c_str(), entry);
    dlclose(handle);
    return 1;
  }
  const HRESULT hr = fn();
  // The library is closed before the result is reported, so only hr is used afterwards.
  dlclose(handle);
  if (FAILED(hr)) {
    // The HRESULT is printed as eight hex digits.
    std::fprintf(stderr, "kestoregsvr: %s in %s failed: 0x%08X\n", entry, path.c_str(),
                 static_cast<unsigned>(hr));
    return 1;
  }
  std::printf("kestoregsvr: %s in %s succeeded.\n", entry, path.c_str());
  return 0;
}
