#include "shell/state/MarletSource.h"

#include "storage/records/IndexRecords.h"

namespace {

void createLists(TIndexListArrays& lists) {
    for (auto& list : lists) list = std::make_unique<int32_t[]>(kIndexListCapacity);
}

template <class Container>
void release(Container& container) {
    Container().swap(container);
}

}  // namespace

void MarletSource::createTables() {
    createLists(DiskIndexLists);
    createLists(FileIndexLists);
    EntryTable5802.assign(kIndexListCapacity * sizeof(TEntryRow5802), 0);
    EntryTableWide.assign(kIndexListCapacity * sizeof(TEntryRowWide), 0);
    EntryTable.assign(kIndexListCapacity * sizeof(TEntryRow), 0);
}

void MarletSource::releaseTables() {
    for (auto& list : DiskIndexLists) list.reset();
    for (auto& list : FileIndexLists) list.reset();
    release(EntryTable5802);
    release(EntryTableWide);
    release(EntryTable);
    release(FileEntryTable);
}
