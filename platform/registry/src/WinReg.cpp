/*
 * Offers Reg* style calls over the registry functions, using integer tokens as HKEY handles.
 * resolve turns a handle into an OpenKey: a few fixed values name hive roots directly, and any
 * other handle must be in the handles map, which RegOpenKeyEx and RegCreateKeyEx fill and
 * RegCloseKey empties. Handles store a hive and a path rather than tree nodes, so each call checks
 * again that the key exists. It then runs its registry work inside guarded, which turns registry,
 * file system and memory exceptions into return codes.
 */
#include "registry/WinReg.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "registry/Registry.h"
#include "text/CodePage.h"

namespace {

using kesto::registry::Hive;
using kesto::registry::Value;

// What a handle stands for. Roots we do not keep (HKEY_USERS ...) are empty and read-only.
struct OpenKey {
  Hive hive = Hive::CurrentUser;
  // Path below the hive, with an empty string for the hive's root.
  std::string path;
  bool emptyRoot = false;
};

std::mutex handleMutex;
// Maps each token handed out by newHandle to the key it opened; it is read and changed only under
// handleMutex.
std::map<std::uintptr_t, OpenKey> handles;
std::uintptr_t nextHandle = 0x1000;

std::int32_t resolve(HKEY key, OpenKey& out) {
  const auto raw = reinterpret_cast<std::uintptr_t>(key);
  switch (raw) {
    // Fixed root values resolve without the lock or the map; the three grouped below become an
    // empty read-only root with no hive behind it.
    case 0x80000000:
      out = {Hive::ClassesRoot, "", false};
      return ERROR_SUCCESS;
    case 0x80000001:
      out = {Hive::CurrentUser, "", false};
      return ERROR_SUCCESS;
    case 0x80000002:
      out = {Hive::LocalMachine, "", false};
      return ERROR_SUCCESS;
    case 0x80000003:
    case 0x80000005:
    case 0x80000006:
      out = {Hive::CurrentUser, "", true};
      return ERROR_SUCCESS;
    default:
      break;
  }
  std::lock_guard lock(handleMutex);
  auto it = handles.find(raw);
  if (it == handles.end()) return ERROR_INVALID_HANDLE;
  // Copies the entry out, so the caller can keep using it after the lock is released, even if the
  // handle is closed in the meantime.
  out = it->second;
  return ERROR_SUCCESS;
}

HKEY newHandle(OpenKey key) {
  std::lock_guard lock(handleMutex);
  const std::uintptr_t raw = nextHandle;
  nextHandle += 4;
  handles.emplace(raw, std::move(key));
  return reinterpret_cast<HKEY>(raw);
}

std::string childPath(const std::string& parent, const char* subKey) {
  // A null or empty subKey names the parent itself; otherwise parent A with subKey B\C gives
  // A\B\C, and an empty parent gives B\C.
  if (!subKey || !*subKey) return parent;
  return parent.empty() ? std::string(subKey) : parent + '\\' + subKey;
}

// Runs a registry call, turning its failures into return codes.
template <typename Call>
std::int32_t guarded(std::int32_t failure, Call&& call) {
  try {
    // Any other exception type passes through to the caller.
    return call();
  } catch (const kesto::registry::RegistryError&) {
    return failure;
  } catch (const std::filesystem::filesystem_error&) {
    return failure;
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

// Resolves a handle that must name an existing key.
std::int32_t existingKey(HKEY key, OpenKey& out) {
  if (const std::int32_t rc = resolve(key, out); rc != ERROR_SUCCESS) return rc;
  // An empty path skips the lookup, so a root counts as existing even while ClassesRoot's
  // SOFTWARE\Classes key is missing. A key removed after its handle was opened gives
  // ERROR_KEY_DELETED.
  if (out.emptyRoot || out.path.empty()) return ERROR_SUCCESS;
  return guarded(ERROR_CANTREAD, [&] {
    return kesto::registry::keyExists(out.hive, out.path) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
  });
}

std::int32_t copyName(const std::string& name, char* buffer, std::uint32_t* length) {
  if (!buffer || !length) return ERROR_INVALID_PARAMETER;
  // length comes in as the buffer size including the terminator and goes out as the name's length
  // without it: a 5-character name needs 6 and returns 5. When the buffer is too small, length is
  // left as it was.
  if (name.size() + 1 > *length) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *length = static_cast<std::uint32_t>(name.size());
  return ERROR_SUCCESS;
}

std::int32_t copyData(const Value& value, std::uint32_t* type, unsigned char* data, std::uint32_t* dataSize) {
  std::string bytes;
  std::uint32_t kind = REG_SZ;
  if (const auto* text = std::get_if<std::string>(&value)) {
    // Text is returned with its terminating zero byte included.
    bytes.assign(text->c_str(), text->size() + 1);
  } else if (const auto* number = std::get_if<std::uint32_t>(&value)) {
    // Little-endian: 0x01020304 gives the bytes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(*number >> shift));
    kind = REG_DWORD;
  } else {
    const auto& binary = std::get<kesto::registry::Binary>(value);
    bytes.assign(binary.begin(), binary.end());
    kind = REG_BINARY;
  }
  if (type) *type = kind;
  if (!dataSize) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  const std::uint32_t capacity = *dataSize;
  *dataSize = static_cast<std::uint32_t>(bytes.size());
  if (!data) return ERROR_SUCCESS;
  if (bytes.size() > capacity) return ERROR_MORE_DATA;
  std::memcpy(data, bytes.data(), bytes.size());
  return ERROR_SUCCESS;
}

}  // namespace

std::int32_t RegOpenKeyEx(HKEY key, const char* subKey, std::uint32_t, std::uint32_t, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey parent;
  if (const std::int32_t rc = existingKey(key, parent); rc != ERROR_SUCCESS) return rc;
  OpenKey child{parent.hive, childPath(parent.path, subKey), parent.emptyRoot};
  // An empty root has no subkeys, so only reopening the root itself succeeds.
  if (child.emptyRoot && child.path != parent.path) return ERROR_FILE_NOT_FOUND;
  return guarded(ERROR_FILE_NOT_FOUND, [&] {
    if (!child.emptyRoot && !kesto::registry::keyExists(child.hive, child.path)) {
      return ERROR_FILE_NOT_FOUND;
    }
    *result = newHandle(std::move(child));
    return ERROR_SUCCESS;
  });
}

std::int32_t RegCreateKeyEx(HKEY key, const char* subKey, std::uint32_t, char*, std::uint32_t, std::uint32_t,
                            const void*, HKEY* result, std::uint32_t* disposition) {
  if (!result || !subKey) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey parent;
  if (const std::int32_t rc = existingKey(key, parent); rc != ERROR_SUCCESS) return rc;
  if (parent.emptyRoot) return ERROR_ACCESS_DENIED;
  // Checked here so that bad text gives ERROR_INVALID_PARAMETER rather than ERROR_CANTWRITE, which
  // createKey's exception would become inside guarded.
  if (!kesto::text::isValidUtf8(subKey)) return ERROR_INVALID_PARAMETER;
  OpenKey child{parent.hive, childPath(parent.path, subKey), false};
  return guarded(ERROR_CANTWRITE, [&] {
    // Checking first supplies the disposition, since createKey does not report whether the key was
    // new.
    const bool existed = kesto::registry::keyExists(child.hive, child.path);
    if (!existed) kesto::registry::createKey(child.hive, child.path);
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = newHandle(std::move(child));
    return ERROR_SUCCESS;
  });
}

std::int32_t RegCloseKey(HKEY key) {
  const auto raw = reinterpret_cast<std::uintptr_t>(key);
  // Fixed root values are never in the map, so closing one always succeeds.
  if (raw >= 0x80000000 && raw <= 0x80000006) return ERROR_SUCCESS;
  std::lock_guard lock(handleMutex);
  return handles.erase(raw) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

std::int32_t RegQueryValueEx(HKEY key, const char* name, std::uint32_t*, std::uint32_t* type,
                             unsigned char* data, std::uint32_t* dataSize) {
  OpenKey at;
  if (const std::int32_t rc = existingKey(key, at); rc != ERROR_SUCCESS) return rc;
  if (at.emptyRoot) return ERROR_FILE_NOT_FOUND;
  return guarded(ERROR_CANTREAD, [&] {
    // A null name reads the value whose name is empty.
    const auto value = kesto::registry::getValue(at.hive, at.path, name ? name : "");
    return value ? copyData(*value, type, data, dataSize) : ERROR_FILE_NOT_FOUND;
  });
}

std::int32_t RegSetValueEx(HKEY key, const char* name, std::uint32_t, std::uint32_t type,
                           const unsigned char* data, std::uint32_t dataSize) {
  OpenKey at;
  if (const std::int32_t rc = existingKey(key, at); rc != ERROR_SUCCESS) return rc;
  if (at.emptyRoot) return ERROR_ACCESS_DENIED;
  if (dataSize > 0 && !data) return ERROR_INVALID_PARAMETER;
  Value value;
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    const char* text = reinterpret_cast<const char*>(data);
    // Text stops at the first zero byte within dataSize, so a terminator sent with it is not
    // stored; REG_EXPAND_SZ is kept as plain text and reads back as REG_SZ.
    value = std::string(text, dataSize ? strnlen(text, dataSize) : 0);
  } else if (type == REG_BINARY) {
    value = kesto::registry::Binary(data, data + dataSize);
  } else if (type == REG_DWORD && dataSize == 4) {
    // A dword must be exactly 4 bytes, read little-endian: 04 03 02 01 gives 0x01020304. Any other
    // type or size is refused.
    value = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 | std::uint32_t{data[2]} << 16 |
            std::uint32_t{data[3]} << 24;
  } else {
    return ERROR_INVALID_PARAMETER;
  }
  const char* valueName = name ? name : "";
  // Checked before the write so that bad text gives ERROR_INVALID_PARAMETER instead of
  // ERROR_CANTWRITE, which setValue's RegistryError would become.
  if (!kesto::text::isValidUtf8(valueName) || (std::holds_alternative<std::string>(value) &&
                                               !kesto::text::isValidUtf8(std::get<std::string>(value)))) {
    return ERROR_INVALID_PARAMETER;
  }
  return guarded(ERROR_CANTWRITE, [&] {
    kesto::registry::setValue(at.hive, at.path, valueName, value);
    return ERROR_SUCCESS;
  });
}

std::int32_t RegEnumKeyEx(HKEY key, std::uint32_t index, char* name, std::uint32_t* nameLength,
                          std::uint32_t*, char* keyClass, std::uint32_t* classLength, void*) {
  OpenKey at;
  if (const std::int32_t rc = existingKey(key, at); rc != ERROR_SUCCESS) return rc;
  if (at.emptyRoot) return ERROR_NO_MORE_ITEMS;
  return guarded(ERROR_CANTREAD, [&] {
    // The list is read again on each call, so index counts into the subkeys as they are now, in
    // creation order.
    const std::vector<std::string> names = kesto::registry::subkeys(at.hive, at.path);
    if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
    // Keys have no class, so a class buffer that is offered receives an empty string.
    if (keyClass && classLength && *classLength > 0) {
      *keyClass = '\0';
      *classLength = 0;
    }
    return copyName(names[index], name, nameLength);
  });
}

std::int32_t RegEnumValue(HKEY key, std::uint32_t index, char* name, std::uint32_t* nameLength,
                          std::uint32_t*, std::uint32_t* type, unsigned char* data, std::uint32_t* dataSize) {
  OpenKey at;
  if (const std::int32_t rc = existingKey(key, at); rc != ERROR_SUCCESS) return rc;
  if (at.emptyRoot) return ERROR_NO_MORE_ITEMS;
  return guarded(ERROR_CANTREAD, [&] {
    const auto entries = kesto::registry::values(at.hive, at.path);
    if (index >= entries.size()) return ERROR_NO_MORE_ITEMS;
    // The name is copied first, so a name buffer that is too small stops the call before any data
    // is written.
    if (const std::int32_t rc = copyName(entries[index].first, name, nameLength); rc != ERROR_SUCCESS) {
      return rc;
    }
    return copyData(entries[index].second, type, data, dataSize);
  });
}

std::int32_t RegDeleteKey(HKEY key, const char* subKey) {
  // An empty subKey is refused, so a handle cannot delete the key it names.
  if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
  OpenKey parent;
  if (const std::int32_t rc = existingKey(key, parent); rc != ERROR_SUCCESS) return rc;
  if (parent.emptyRoot) return ERROR_FILE_NOT_FOUND;
  const std::string path = childPath(parent.path, subKey);
  return guarded(ERROR_CANTWRITE, [&] {
    // The separate check tells a missing key (ERROR_FILE_NOT_FOUND) apart from one that deleteKey
    // refuses because it still has subkeys (ERROR_ACCESS_DENIED).
    if (!kesto::registry::keyExists(parent.hive, path)) return ERROR_FILE_NOT_FOUND;
    return kesto::registry::deleteKey(parent.hive, path) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
  });
}

std::int32_t RegDeleteValue(HKEY key, const char* name) {
  OpenKey at;
  if (const std::int32_t rc = existingKey(key, at); rc != ERROR_SUCCESS) return rc;
  if (at.emptyRoot) return ERROR_FILE_NOT_FOUND;
  return guarded(ERROR_CANTWRITE, [&] {
    return kesto::registry::deleteValue(at.hive, at.path, name ? name : "") ? ERROR_SUCCESS
                                                                            : ERROR_FILE_NOT_FOUND;
  });
}
