// A temporary folder for a test's image files, removed with its contents at
// the end of the test.
#pragma once

#include <string>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Points QUILLON_DRIVES at the given paths for the life of the object.
class DriveList {
public:
    explicit DriveList(const std::string& colonSeparated);
    ~DriveList();

private:
    std::string previous_;
    bool hadPrevious_;
};
