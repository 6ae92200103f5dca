// The worker on its own thread: its reports reach the GUI thread queued, it
// ends with the export's result, a second start while it runs is ignored,
// and destroying it mid-export cancels and waits, leaving a file that plays.
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include "export/TSaveThd.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/WorkerTestSupport.h"

namespace {

using exporting::ExportKind;
using exporting::TSaveThd;
using namespace workertest;

mediawriter::Recording pictures(uint32_t count) {
    mediawriter::Recording r;
    r.pictures = count;
    r.picturesPerBlock = 10;
    return r;
}

TEST(SaveThd, ReportsOnTheGuiThreadAndEndsWithTheResult) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, pictures(20));
    exporting::ExportJob job = diskJob(recording, ExportKind::Avi, scratch.path(), "clip");
    job.size720 = false;
    TSaveThd worker(plentyOfSpace());
    FakeHost host;
    std::vector<bool> onGuiThread;
    QObject dialog;
    QObject::connect(&worker, &TSaveThd::progressChanged, &dialog,
                     [&](int) { onGuiThread.push_back(QThread::currentThread() == worker.thread()); });
    QSignalSpy finished(&worker, &TSaveThd::finished);
    worker.start(job, host);
    EXPECT_TRUE(worker.running());
    worker.start(job, host);  // ignored while the first runs
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), exporting::kExportComplete);
    EXPECT_FALSE(worker.running());
    ASSERT_FALSE(onGuiThread.empty());
    EXPECT_EQ(std::count(onGuiThread.begin(), onGuiThread.end(), false), 0);
    EXPECT_EQ(exporttest::probePackets(scratch.file("clip.avi"), "v").size(), 20u);
}

TEST(SaveThd, DestroyedMidExportItCancelsAndLeavesAPlayableFile) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, pictures(200));
    exporting::ExportJob job = diskJob(recording, ExportKind::Avi, scratch.path(), "clip");
    job.size720 = false;
    FakeHost host;
    {
        TSaveThd worker(plentyOfSpace());
        QSignalSpy progress(&worker, &TSaveThd::progressChanged);
        worker.start(job, host);
        ASSERT_TRUE(progress.wait(60000));
    }
    const std::string avi = scratch.file("clip.avi");
    const size_t frames = exporttest::framePositions(avi).size();
    EXPECT_GT(frames, 0u);
    EXPECT_LT(frames, 200u);
    EXPECT_TRUE(exporttest::decodesCleanly(avi));
}

}  // namespace
