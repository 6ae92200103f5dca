// The File Mode folder scan: the .VOD files of a folder become rows with the
// start and end time found in their block headers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "storage/VodFileRow.h"

// The table holds as many files as the per-type lists can number.
constexpr size_t kMaxVodFiles = 4000;

// The names of the regular files of the folder whose extension is .VOD in any
// letter case, sorted as the file list shows them (letter case ignored).
std::vector<std::string> listVodFiles(const std::string& folder);

// Builds one row per file of listVodFiles (at most kMaxVodFiles; the rest are
// dropped with a trace line). progress receives 0..99 before each file.
// nvrSeen is set to true when a file carries the NVR mark.
std::vector<TVodFileRow> scanVodFolder(const std::string& folder, bool& nvrSeen,
                                       const std::function<void(int percent)>& progress = {});

// The row of one file (FileCount left 0).
TVodFileRow scanVodFile(const std::string& folder, const std::string& name);
