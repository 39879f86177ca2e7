#pragma once
// The cache of the promoted apps on disk: the feed of the day as the binary object
// stream of .NET's BinaryFormatter (MS-NRBF) would hold the class AppData, with its day
// `id` and its list `listApp` of App (`id`, `name`, `package`, `icon`, `priority`).
//
// The reader knows exactly the records such a file is made of (the header, the
// library, classes with their members and types, strings, the list and its array,
// references, nulls, the end) and refuses anything else: another record or type, a
// count, a length or a reference that does not fit, bytes after the end, an app the
// feed would not have been allowed to list. It reads a whole list or nothing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AppData.h"

namespace AppDataFile {

// The largest file a full list of the longest apps makes, with room to spare.
constexpr size_t kMaxFileBytes = size_t{512} * 1024;
// The longest string the file may hold (an icon address).
constexpr size_t kMaxStringBytes = 2048;
// Array slots (the list's capacity) and records, far above what kMaxApps needs.
constexpr size_t kMaxArrayLength = 1024;
constexpr size_t kMaxRecords = size_t{8} * 1024;

// The assembly and class names the records carry.
constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kListClassPrefix = "System.Collections.Generic.List`1[[App, ";

std::string Write(const AppData& data);
// nullopt, with the reason in `error`, for anything but a whole AppData.
std::optional<AppData> Read(std::string_view bytes, std::string* error);

}  // namespace AppDataFile
