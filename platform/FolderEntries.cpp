// Linux implementation of the folder entries: lstat-style checks through the
// folder's own descriptor, so a name is judged and removed in the same folder.
#include "platform/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace platform {
namespace {

// Maps an lstat-style mode; a device, FIFO, socket or any other type becomes Other.
EntryKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return EntryKind::RegularFile;
    if (S_ISDIR(mode)) return EntryKind::Folder;
    if (S_ISLNK(mode)) return EntryKind::Link;
    return EntryKind::Other;
}

// The folder itself must not be a link: the exports name their own folders.
int openFolder(const std::string& folder) {
    // O_NOFOLLOW makes the open fail when the last component is a link, O_DIRECTORY when it is not
    // a folder, and O_CLOEXEC keeps the descriptor out of child processes.
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

// Rejects "", ".", ".." and any name holding a slash, so an unlink through the folder's descriptor
// can reach only a direct entry of that folder: "sub/a.jpg" gives false.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::vector<FolderEntry> listFolderEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    const int fd = openFolder(folder);
    if (fd < 0) return entries;
    DIR* dir = ::fdopendir(fd);
    // When fdopendir fails the descriptor stays with the caller and must be closed here; on
    // success the DIR owns it.
    if (!dir) {
        ::close(fd);
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        // AT_SYMLINK_NOFOLLOW reports a link as Link, not as what it points to; an entry that
        // vanished between readdir and fstatat is listed as Other.
        const EntryKind kind = ::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
                                   ? kindOf(status.st_mode)
                                   : EntryKind::Other;
        entries.push_back({name, kind});
    }
    ::closedir(dir);  // closes fd
    // readdir order depends on the file system; a byte-wise sort by name gives the same order on
    // every call.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool removeRegularFileIn(const std::string& folder, const std::string& name) {
    if (!plainName(name)) return false;
    const int fd = openFolder(folder);
    if (fd < 0) return false;
    struct stat status {};
    const bool regular = ::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
    // unlinkat with flags 0 refuses to remove a folder, and it runs only when the entry was seen
    // as a regular file.
    const bool removed = regular && ::unlinkat(fd, name.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

// rmdir fails on a folder that still has entries, so nothing inside is ever removed.
bool removeEmptyFolder(const std::string& folder) { return !folder.empty() && ::rmdir(folder.c_str()) == 0; }

bool isWritableFolder(const std::string& folder) {
    struct stat status {};
    // stat follows links, so a link to a folder counts; creating a file needs both write and
    // search permission on the folder.
    return !folder.empty() && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool isListableFolder(const std::string& folder) {
    struct stat status {};
    // Listing needs read permission, and looking up the listed names needs search permission.
    return !folder.empty() && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::access(folder.c_str(), R_OK | X_OK) == 0;
}

}  // namespace platform
