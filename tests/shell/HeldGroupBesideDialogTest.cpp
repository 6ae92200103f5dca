// The export dialog and the main form each decode only what they read
// themselves: the form holds a group and steps into it, the dialog previews
// another group, and after the dialog the form's step back shows its own
// group's frame, and a group of crafted entries that the dialog previewed
// costs the form nothing. The heap of the whole process, the codec's own
// blocks included, is counted through the sanitizer's allocation hooks, so
// the test is a program alone; the steps' time is the benchmark's
// (bench/display).
#include <QTest>

#include <algorithm>

#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "shell/TMarlet.h"
#include "tests/shell/FormOnMedia.h"
#include "tests/shell/HeldGroupScenario.h"
#include "tools/heapmeter/MallocMeter.h"

namespace {

// The most heap the steps took at once, over what the started form held.
size_t heapOfTheSteps(shell_test::FormOnMedia& media, const QString& image) {
    shell::StartForms forms = media.start(image);
    const size_t before = mallocmeter::bytesInUse();
    mallocmeter::resetPeak();
    shell_test::stepBesideTheExportDialog(*forms.marlet);
    return mallocmeter::peakBytes() - before;
}

}  // namespace

class HeldGroupBesideDialogTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;

private slots:
    void initTestCase() { QVERIFY(media_.valid()); }
    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    // The dialog's previews read other groups; the form's step back decodes
    // its own group's frames again from the start, and shows that group's frame.
    void theFormShowsItsOwnGroupAfterTheDialog() {
        const QString image = media_.path(QStringLiteral("clean.img"));
        const mediawriter::WrittenRecording written = shell_test::writeHeldGroupDisk(image, false);
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        shell_test::stepBesideTheExportDialog(m);
        QCOMPARE(m.Mpeg4.Mpeg4Block(), written.blocks[0].pictures[0].sector);
        QCOMPARE(m.Mpeg4.Mpeg4WantedFrame(), 4);
        QCOMPARE(m.Position.PictureSizeCode, 10);
        const std::vector<uint8_t> own = shell_test::heldGroupFrameAfterTheSteps(written);
        QVERIFY(std::ranges::equal(m.Mpeg4.BmpStream(), own));
    }

    // A group whose entries announce 8176 x 8176, previewed by the dialog,
    // leaves the form's steps at the clean disk's memory.
    void aCraftedGroupInTheDialogCostsTheFormNothing() {
        if (!mallocmeter::available()) QSKIP("the heap is counted only under AddressSanitizer");
        const QString clean = media_.path(QStringLiteral("clean-cost.img"));
        const QString crafted = media_.path(QStringLiteral("crafted-cost.img"));
        shell_test::writeHeldGroupDisk(clean, false);
        shell_test::writeHeldGroupDisk(crafted, true);
        const size_t cleanHeap = heapOfTheSteps(media_, clean);
        const size_t craftedHeap = heapOfTheSteps(media_, crafted);
        QVERIFY2(craftedHeap <= 3 * cleanHeap,
                 qPrintable(QStringLiteral("%1 bytes against %2").arg(craftedHeap).arg(cleanHeap)));
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    HeldGroupBesideDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HeldGroupBesideDialogTest.moc"
