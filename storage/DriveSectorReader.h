// The sectors of one drive, read through the disk access object.
#pragma once

#include "storage/SectorReader.h"

class TNoxTool;

class DriveSectorReader final : public SectorReader {
public:
    DriveSectorReader(TNoxTool& tool, int drive) : tool_(tool), drive_(drive) {}

    size_t read(uint32_t lba, std::span<uint8_t> bytes) override;
    uint64_t sectorCount() override;

private:
    TNoxTool& tool_;
    int drive_;
};
