// The entries of a folder as they are, links not followed, and the few
// changes the exports make to a folder of their own pictures: removing a
// regular file (never what a link points to) and removing an empty folder.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class EntryKind { RegularFile, Folder, Link, Other };

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::Other;
};

// The entries of the folder but "." and "..", sorted by name; empty when the
// folder cannot be read.
std::vector<FolderEntry> listFolderEntries(const std::string& folder);

// Removes the entry of the folder when it is a regular file at the moment of
// removal; a link, a folder or anything else stays. False when nothing was removed.
bool removeRegularFileIn(const std::string& folder, const std::string& name);

// Removes the folder when it is empty (rmdir); false otherwise.
bool removeEmptyFolder(const std::string& folder);

// True when the path is a folder the program may create files in.
bool isWritableFolder(const std::string& folder);

// True when the path is a folder whose entries can be listed.
bool isListableFolder(const std::string& folder);

}  // namespace platform
