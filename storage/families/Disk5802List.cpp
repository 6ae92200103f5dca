// The index of a 5802-family disk comes from the maker's library, which fills
// the entry table and the alarm records; the loader only sizes the two
// buffers and counts what came back.
#include <algorithm>

#include "platform/Trace.h"
#include "storage/TNoxTool.h"
#include "storage/families/Disk5802Family.h"
#include "storage/records/IndexRecords.h"

namespace storage {
namespace {

constexpr uint32_t kRowBytes = sizeof(TEntryRow5802);
constexpr uint32_t kAlarmBytes = sizeof(TAlarmRecord5802);
constexpr unsigned int kRowRoom = TNoxTool::kEntryTableRows * kRowBytes;   // 736000
constexpr unsigned int kAlarmRoom = TNoxTool::kMaxAlarmRecords * kAlarmBytes;  // 320000
constexpr int kLayout = 1;

int reportProgress(void* context, unsigned int sector, unsigned int diskSectors) {
    return (*static_cast<const WalkProgress*>(context))(sector, diskSectors) ? 1 : 0;
}

}  // namespace

bool Load5802List(TNoxTool& tool, int drive, std::span<uint8_t> table, uint32_t& count,
                  const WalkProgress& progress) {
    count = 0;
    tool.Alarm5802Count = 0;
    if (!tool.listFrom5802) return false;
    // The library writes no more than it is told there is room for.
    unsigned int rowBytes = std::min<unsigned int>(kRowRoom, static_cast<unsigned int>(table.size()));
    unsigned int alarmBytes = std::min<unsigned int>(kAlarmRoom, static_cast<unsigned int>(tool.Alarm5802Records.size()));
    const unsigned int rowRoom = rowBytes;
    const unsigned int alarmRoom = alarmBytes;
    const int result =
        tool.listFrom5802(drive, table.data(), &rowBytes, tool.Alarm5802Records.data(), &alarmBytes, kLayout, 0,
                          progress ? &reportProgress : nullptr, const_cast<WalkProgress*>(&progress));
    if (result <= 0) {
        platform::trace("5802 list of drive %d: library result %d\n", drive, result);
        return false;
    }
    count = std::min(rowBytes, rowRoom) / kRowBytes;
    tool.Alarm5802Count = static_cast<int32_t>(std::min(alarmBytes, alarmRoom) / kAlarmBytes);
    return true;
}

}  // namespace storage
