// DriveAccess over the platform's raw drives.
#include "storage/DriveAccess.h"

#include "platform/RawDrives.h"

namespace {

// Each override passes its drive and arguments straight to the matching platform call and returns
// that call's result unchanged, so byte counts, sizes and failures mean what the platform layer
// reports.
class RawDriveAccess final : public DriveAccess {
public:
    int64_t read(int drive, uint64_t byteOffset, void* destination, size_t n) override {
        return platform::readDrive(drive, byteOffset, destination, n);
    }
    int64_t write(int drive, uint64_t byteOffset, const void* source, size_t n) override {
        return platform::writeDrive(drive, byteOffset, source, n);
    }
    int64_t sizeBytes(int drive) override { return platform::driveSizeBytes(drive); }
    bool geometry(int drive, platform::DriveGeometry& geometry) override {
        return platform::driveGeometry(drive, geometry);
    }
    void forget(int drive) override { platform::forgetDrive(drive); }
};

}  // namespace

DriveAccess& rawDriveAccess() {
    // Built on the first call, shared by every later caller and kept until the program exits.
    static RawDriveAccess access;
    return access;
}
