// The channel buttons on the offscreen platform: what the all-channels
// button, a channel button and the pager do for every kind of picture (the
// faces, the export offer and its hint, the channel and page chosen, the
// redraw), which buttons the list helpers and a layout block offer, and the
// time label's overlay switch.
#include <QDateTimeEdit>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <string>

#include "shell/QuillonApplication.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/families/DefaultDiskFamily.h"
#include "storage/TNoxTool.h"
#include "shell/source/ListRows.h"
#include "tests/shell/FormOnMedia.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "ui/MessageBoxScript.h"

namespace {

using mediawriter::Recording;
using mediawriter::WrittenRecording;

// Drive numbers follow the order of drives_: the default image, then the wide one, then 5802.
// everyGroupAnswersEveryAction checks the last two by family.
constexpr int kDefaultDrive = 0;
constexpr int kWideDrive = 1;
constexpr int k5802Drive = 2;
// settle loads this face onto BitBtn0 and the pager, so an expected 1079 means the click left the
// face alone.
constexpr int kUntouchedFace = 1079;  // no channel button ever shows it
// The pager hint settle sets; an expected "start" means the click left the hint alone.
const QString kStartHint = QStringLiteral("start");
// The hint shown where the export is refused until a single channel is chosen.
const QString kOnlySingle = QStringLiteral("Active only in single channel mode");

// What a click leaves. exportOn: btnExport enabled and shown, exportHint hidden.
struct Outcome {
    int bitBtn0;
    // pager and pagerHint default to settle's values, for actions that leave the pager alone.
    int pager = kUntouchedFace;
    QString pagerHint = kStartHint;
    bool exportOn;
    QString exportHint;
    int selChannel;
    // channelPage defaults to settle's page 1.
    int channelPage = 1;
};

struct GroupCase {
    std::string name;
    // arrange puts the form into the group's kind of picture before each action.
    std::function<void(TMarlet&)> arrange;
    Outcome allChannels;  // BitBtn0Click
    Outcome channel7;     // BitBtn7Click
    // pagerOnce and pagerTwice: one and two clicks on Mux_Up_Dn after a fresh settle.
    Outcome pagerOnce;
    Outcome pagerTwice;
};

// Recordings of the default disk: a plain one, then layout blocks of layouts 1 to 8.
struct DiskFixture {
    // plain is a three-picture recording; layouts[k] is the block of layout k + 1.
    WrittenRecording plain;
    std::array<WrittenRecording, 8> layouts;
};

// The paint events each watched control receives.
class PaintCounter : public QObject {
public:
    // The filter goes on each watched widget, and paints are counted per widget.
    explicit PaintCounter(const std::vector<QWidget*>& watched) {
        for (QWidget* widget : watched) widget->installEventFilter(this);
    }
    int operator[](QObject* widget) const { return counts_.value(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++counts_[watched];
        // Returning false lets every event through, so counting leaves painting unchanged.
        return false;
    }

private:
    QHash<QObject*, int> counts_;
};

// Clicks down the disk list to the recording's row, its list row.
int clickRecording(TMarlet& m, const WrittenRecording& recording) {
    // Each row is selected and clicked in turn until the loaded entry starts at the recording's
    // first sector; the answer is -1 when no row does.
    for (int row = 0; row < shell::rowCountOf(m.DisklstvwRec); ++row) {
        shell::selectRow(m.DisklstvwRec, row);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        if (m.Position.EntryStart == recording.firstSector()) return row;
    }
    return -1;
}

// The facts the group follows come from the picture read: its header and its
// record.
void readFirstPicture(TMarlet& m, const WrittenRecording& recording) {
    // Reads drive 0 into Fetch, from the recording's first sector to 4096 past it.
    shell::readDiskEntry(m.Fetch, kDefaultDrive, recording.firstSector(), recording.firstSector() + 4096);
}

std::function<void(TMarlet&)> onDefaultDisk(const WrittenRecording& recording, uint32_t muxType) {
    return [&recording, muxType](TMarlet& m) {
        // The default disk with the plain recording read; MuxType picks the group, and MuxOffered
        // is set as for a plain recording of field pictures.
        m.Source.CurDisk = kDefaultDrive;
        readFirstPicture(m, recording);
        // A plain recording of field pictures offers the multiplexer.
        m.View.MuxType = muxType;
        m.View.MuxOffered = true;
    };
}

std::function<void(TMarlet&)> onDrive(int drive) {
    return [drive](TMarlet& m) {
        // On the other drives the drive alone decides the group, so MuxType is cleared.
        m.Source.CurDisk = drive;
        m.View.MuxType = 0;
    };
}

// The four actions for the multiplexer groups that need one channel for an export.
GroupCase multiplexerGroup(std::string name, std::function<void(TMarlet&)> arrange, int allShown, int oneChosen) {
    // Traced for type 1: all channels shows 1049 and refuses the export with kOnlySingle. Channel
    // 7 shows 1048, offers the export and selects 7. One pager click turns to page 0 with face
    // 1100 and hint "Channel 1 - 8"; a second gives 1101, "Channel 9 - 16" and page 1 again.
    return {.name = std::move(name),
            .arrange = std::move(arrange),
            .allChannels = {.bitBtn0 = allShown, .exportOn = false, .exportHint = kOnlySingle, .selChannel = 0},
            .channel7 = {.bitBtn0 = oneChosen, .exportOn = true, .exportHint = "", .selChannel = 7},
            .pagerOnce = {.bitBtn0 = allShown,
                          .pager = 1100,
                          .pagerHint = "Channel 1 - 8",
                          .exportOn = false,
                          .exportHint = kOnlySingle,
                          .selChannel = 0,
                          .channelPage = 0},
            .pagerTwice = {.bitBtn0 = allShown,
                           .pager = 1101,
                           .pagerHint = "Channel 9 - 16",
                           .exportOn = false,
                           .exportHint = kOnlySingle,
                           .selChannel = 0}};
}

// Pictures whose export takes all channels: the export offer stays as it was (on).
GroupCase exportAnyGroup(std::string name, std::function<void(TMarlet&)> arrange, int oneChosen) {
    // The pager faces and pages of multiplexerGroup, but BitBtn0 shows 1049 for all channels and
    // the export stays offered throughout.
    return {.name = std::move(name),
            .arrange = std::move(arrange),
            .allChannels = {.bitBtn0 = 1049, .exportOn = true, .exportHint = "", .selChannel = 0},
            .channel7 = {.bitBtn0 = oneChosen, .exportOn = true, .exportHint = "", .selChannel = 7},
            .pagerOnce = {.bitBtn0 = 1049,
                          .pager = 1100,
                          .pagerHint = "Channel 1 - 8",
                          .exportOn = true,
                          .exportHint = "",
                          .selChannel = 0,
                          .channelPage = 0},
            .pagerTwice = {.bitBtn0 = 1049,
                           .pager = 1101,
                           .pagerHint = "Channel 9 - 16",
                           .exportOn = true,
                           .exportHint = "",
                           .selChannel = 0}};
}

std::vector<GroupCase> groupCases(const DiskFixture& disk) {
    // Seven groups here, then eight layout blocks, fifteen in all. Type 2 keeps the pager face
    // 1084 and page 1: a pager click chooses channel 9 and offers the export, and a second click
    // changes nothing more. Type 10 leaves BitBtn0 at kUntouchedFace.
    std::vector<GroupCase> cases = {
        multiplexerGroup("wide disk", onDrive(kWideDrive), 1078, 1077),
        multiplexerGroup("four-camera multiplexer (type 1)", onDefaultDisk(disk.plain, 1), 1049, 1048),
        multiplexerGroup("sixteen-camera multiplexer (type 3)", onDefaultDisk(disk.plain, 3), 1081, 1080),
        multiplexerGroup("5802 disk in Disk Mode", onDrive(k5802Drive), 1081, 1080),
        multiplexerGroup("multiplexer type of no group (10)", onDefaultDisk(disk.plain, 10), kUntouchedFace,
                         kUntouchedFace),
        {.name = "nine-camera multiplexer (type 2): the pager stands for channel 9",
         .arrange = onDefaultDisk(disk.plain, 2),
         .allChannels = {.bitBtn0 = 1078, .pager = 1084, .exportOn = false, .exportHint = kOnlySingle, .selChannel = 0},
         .channel7 = {.bitBtn0 = 1077, .pager = 1084, .exportOn = true, .exportHint = "", .selChannel = 7},
         .pagerOnce = {.bitBtn0 = 1077,
                       .pager = 1085,
                       .pagerHint = "Channel 9",
                       .exportOn = true,
                       .exportHint = "",
                       .selChannel = 9},
         .pagerTwice = {.bitBtn0 = 1077,
                        .pager = 1085,
                        .pagerHint = "Channel 9",
                        .exportOn = true,
                        .exportHint = "",
                        .selChannel = 9}},
        exportAnyGroup("plain recording", onDefaultDisk(disk.plain, 0), 1048),
    };
    // One channel chosen on a layout block shows the layout's face.
    const int layoutOneChosen[] = {1112, 1114, 1116, 1048, 1118, 1120, 1122, 1124};
    // Block k + 1 gets layoutOneChosen[k]; layout 4 shares 1048 with the plain recording.
    for (size_t k = 0; k < disk.layouts.size(); ++k) {
        cases.push_back(exportAnyGroup("layout block of layout " + std::to_string(k + 1),
                                       onDefaultDisk(disk.layouts[k], 0), layoutOneChosen[k]));
    }
    return cases;
}

// Every button its normal face but the one chosen.
void checkChannelFaces(const TMarlet& m, int selectedButton) {
    // A selectedButton of 0 leaves every button on its normal face.
    for (int k = 1; k <= kChannelCount; ++k) {
        QCOMPARE(m.ChannelButtons[size_t(k - 1)]->faceNumber(), int(shell::channelFace(k, k == selectedButton)));
    }
}

void checkOutcome(const TMarlet& m, const Outcome& expected) {
    QCOMPARE(m.BitBtn0->faceNumber(), expected.bitBtn0);
    QCOMPARE(m.Mux_Up_Dn->faceNumber(), expected.pager);
    QCOMPARE(m.Mux_Up_Dn->toolTip(), expected.pagerHint);
    // The export button is enabled and shown exactly when the hint is hidden.
    QCOMPARE(m.btnExport->isEnabled(), expected.exportOn);
    QCOMPARE(!m.btnExport->isHidden(), expected.exportOn);
    QCOMPARE(m.exportHint->isHidden(), expected.exportOn);
    QCOMPARE(m.exportHint->toolTip(), expected.exportHint);
    QCOMPARE(m.View.SelChannel, expected.selChannel);
    QCOMPARE(int(m.View.ChannelPage), expected.channelPage);
}

// The back buffer marked in a colour no view draws, all of it counting as
// drawn: a redraw of the picture area clears it.
constexpr QRgb kUndrawn = qRgb(1, 2, 3);

void markBackBuffer(TMarlet& m) {
    // The marker pixel plus a drawn rectangle covering the whole canvas, so only a redraw replaces
    // it.
    m.View.FormCanvas.setPixel(0, 0, kUndrawn);
    m.View.FormCanvasDrawn = m.View.FormCanvas.rect();
}

// The action asked for a redraw, which runs from the event loop.
void checkRedrawAsked(TMarlet& m) {
    // Still marked right after the click: the redraw is queued, not done in the handler.
    QCOMPARE(m.View.FormCanvas.pixel(0, 0), kUndrawn);
    QCoreApplication::processEvents();
    QVERIFY(m.View.FormCanvas.pixel(0, 0) != kUndrawn);
}

// One-based numbers of the visible channel buttons, in order.
std::vector<int> shownChannels(const TMarlet& m) {
    std::vector<int> shown;
    for (int k = 1; k <= kChannelCount; ++k) {
        const shell::SkinImage* button = m.ChannelButtons[size_t(k - 1)];
        if (!button->isHidden()) shown.push_back(k);
    }
    return shown;
}

// An inclusive range; it is empty when first exceeds last.
std::vector<int> channelRange(int first, int last) {
    std::vector<int> channels;
    for (int k = first; k <= last; ++k) channels.push_back(k);
    return channels;
}

}  // namespace

class ChannelButtonsTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;
    DiskFixture disk_;
    // Three image paths joined by ':' in drive order 0, 1, 2.
    QString drives_;

    shell::StartForms start() { return media_.start(drives_); }

    // No redraw pending, all channels shown, page 1, the export offered, and
    // faces and hint that no handler gives.
    static void settle(TMarlet& m) {
        // Runs any redraw still queued, so checkRedrawAsked sees only the next click's request.
        QCoreApplication::processEvents();
        // Channel 3 is chosen so that both 0 and 7 show as a change.
        m.View.SelChannel = 3;
        m.View.ChannelPage = 1;
        // The export is offered at the start; exportAnyGroup expects it to stay.
        m.channelButtons().offerExport(true);
        m.BitBtn0->loadFace(static_cast<shell::SkinFace>(kUntouchedFace));
        m.Mux_Up_Dn->loadFace(static_cast<shell::SkinFace>(kUntouchedFace));
        m.Mux_Up_Dn->setToolTip(kStartHint);
    }

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QDir().mkpath(media_.path(QStringLiteral("start")));
        // The program runs from the "start" folder of the media.
        QVERIFY(QDir::setCurrent(media_.path(QStringLiteral("start"))));
        {
            mediawriter::DefaultDiskWriter disk(media_.path("default.img").toStdString());
            Recording plain;
            // Three pictures, with the writer's other defaults.
            plain.pictures = 3;
            disk_.plain = disk.area1().addRecording(plain);
            for (uint32_t layout = 1; layout <= 8; ++layout) {
                Recording block;
                // Hours 11 to 18, one per layout, so the eight blocks start at different times.
                block.start.Hour = uint8_t(10 + layout);
                block.pictures = 2;
                block.width = 720;
                block.height = 576;
                block.recordFormat = 4;
                block.blockChannelLayout = layout;
                disk_.layouts[layout - 1] = disk.area1().addRecording(block);
            }
            disk.finish();
        }
        {
            mediawriter::WideDiskWriter disk(media_.path("wide.img").toStdString());
            Recording r;
            // The four low bits of the channel mask, 360 by 288, eight pictures.
            r.channelMask = 0x0F;
            r.width = 360;
            r.height = 288;
            r.pictures = 8;
            disk.addRecording(r);
            disk.finish();
        }
        {
            mediawriter::Disk5802Writer disk(media_.path("5802.img").toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            // The disk is finished before the streams are added to its image.
            disk.finish();
            streams.addRecording({});
            streams.finish();
        }
        drives_ = media_.path("default.img") + ':' + media_.path("wide.img") + ':' + media_.path("5802.img");
    }

    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    void everyGroupAnswersEveryAction() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // Confirms that drive 1 is read as the wide family and drive 2 as the 5802 family.
        QVERIFY(&NoxTool.familyOf(kWideDrive) == &storage::kWideDiskFamily);
        QVERIFY(&NoxTool.familyOf(k5802Drive) == &storage::kDisk5802Family);
        for (const GroupCase& c : groupCases(disk_)) {
            const auto run = [&](const char* action, const std::function<void()>& click, const Outcome& expected,
                                 int selectedButton) {
                // Each action starts from settle and the group's arrangement, with the back buffer
                // marked.
                settle(m);
                c.arrange(m);
                markBackBuffer(m);
                click();
                const QByteArray where = QByteArray::fromStdString(c.name) + ", " + action;
                checkOutcome(m, expected);
                // A failed QCOMPARE inside a helper returns from that helper only; this stops the
                // run and names the group and the action.
                if (QTest::currentTestFailed()) QFAIL(where.constData());
                checkChannelFaces(m, selectedButton);
                if (QTest::currentTestFailed()) QFAIL(where.constData());
                checkRedrawAsked(m);
                if (QTest::currentTestFailed()) QFAIL(where.constData());
            };
            run(
                "all channels", [&] { m.BitBtn0Click(m.BitBtn0); }, c.allChannels, 0);
            run(
                "channel 7", [&] { m.BitBtn7Click(m.ChannelButtons[6]); }, c.channel7, 7);
            run(
                "pager once", [&] { m.Mux_Up_DnClick(m.Mux_Up_Dn); }, c.pagerOnce, 0);
            run(
                "pager twice",
                [&] {
                    m.Mux_Up_DnClick(m.Mux_Up_Dn);
                    m.Mux_Up_DnClick(m.Mux_Up_Dn);
                },
                c.pagerTwice, 0);
        }
    }

    // In File Mode the recording file, not the disk last shown, says whether
    // the picture is of the wide kind.
    void inFileModeAnNvrFileIsOfTheWideGroup() {
        // Two files: A.VOD of the nvr kind with four channels and B.VOD plain; the form starts on
        // the wide disk.
        const QString folder = media_.path(QStringLiteral("files"));
        QDir().mkpath(folder);
        Recording nvr;
        nvr.channelMask = 0x0F;
        nvr.width = 360;
        nvr.pictures = 8;
        mediawriter::writeVodFile((folder + "/A.VOD").toStdString(), nvr, {.nvr = true});
        Recording plain;
        plain.start.Hour = 10;
        mediawriter::writeVodFile((folder + "/B.VOD").toStdString(), plain);
        shell::StartForms forms = media_.start(media_.path("wide.img"), folder);
        TMarlet& m = *forms.marlet;
        m.FileMode->setChecked(true);
        QVERIFY(&NoxTool.familyOf(m.Source.CurDisk) == &storage::kWideDiskFamily);
        // Row 0 gets the wide face 1078 and hides the export; row 1 gets 1049 and keeps it, though
        // the current disk is still the wide one.
        for (const auto& [row, face] : {std::pair{0, 1078}, std::pair{1, 1049}}) {
            shell::selectRow(m.lstvwRec, row);
            m.lstvwRecFileClick(m.lstvwRec);
            // The export is offered afresh, so each row's state comes from its own click.
            m.channelButtons().offerExport(true);
            m.BitBtn0Click(m.BitBtn0);
            QCOMPARE(m.BitBtn0->faceNumber(), face);
            QCOMPARE(m.btnExport->isHidden(), face == 1078);
        }
    }

    // The pager shows one page of buttons and hides the other.
    void thePagerTurnsBetweenChannelsOneToEightAndNineToSixteen() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // Type 3 with the sixteen-channel group: the first page shows buttons 1 to 8.
        m.View.MuxType = 3;
        m.channelButtons().showChannelGroup(shell::ChannelGroup::Sixteen);
        QCOMPARE(shownChannels(m), channelRange(1, 8));
        m.Mux_Up_DnClick(m.Mux_Up_Dn);
        QCOMPARE(shownChannels(m), channelRange(9, 16));
        // The hidden page's buttons are disabled as well, and the time label stays shown.
        QVERIFY(!m.ChannelButtons[0]->isEnabled() && m.ChannelButtons[8]->isEnabled());
        QVERIFY(!m.lblPicTime->isHidden());
        m.Mux_Up_DnClick(m.Mux_Up_Dn);
        QCOMPARE(shownChannels(m), channelRange(1, 8));
        QVERIFY(m.ChannelButtons[0]->isEnabled() && !m.ChannelButtons[8]->isEnabled());
    }

    // Each channel button's click runs the handler of its name, which
    // chooses the channel of that button.
    void eachChannelButtonChoosesItsChannel() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // All buttons are shown and enabled, so each click reaches its button.
        m.channelButtons().BtnListVisible(true);
        m.channelButtons().BtnListEnable(true);
        for (int k = 1; k <= kChannelCount; ++k) {
            QTest::mouseClick(m.ChannelButtons[size_t(k - 1)], Qt::LeftButton);
            QCOMPARE(m.View.SelChannel, k);
        }
    }

    void theListHelpersTouchOnlyTheButtonsInRange_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::vector<int>>("shown");
        // start is a zero-based index, so 9 is button 10. A count past the end is cut at button
        // 16; a start outside 0 to 15 or a zero count touches nothing.
        QTest::newRow("from button 10 to the end") << 9 << 7 << channelRange(10, 16);
        QTest::newRow("a count beyond the last button") << 12 << 10 << channelRange(13, 16);
        QTest::newRow("a start beyond the last button") << 16 << 3 << std::vector<int>{};
        QTest::newRow("a start before the first button") << -1 << 3 << std::vector<int>{};
        QTest::newRow("no buttons") << 2 << 0 << std::vector<int>{};
    }

    void theListHelpersTouchOnlyTheButtonsInRange() {
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(std::vector<int>, shown);
        shell::StartForms forms = this->start();
        TMarlet& m = *forms.marlet;
        // Everything is hidden and disabled first, so only the range can be on.
        m.channelButtons().BtnListVisible(false);
        m.channelButtons().BtnListEnable(false);
        m.channelButtons().BtnListVisible(true, start, count);
        m.channelButtons().BtnListEnable(true, start, count);
        QCOMPARE(shownChannels(m), shown);
        for (int k = 1; k <= kChannelCount; ++k) {
            // Enabled exactly where shown.
            QCOMPARE(m.ChannelButtons[size_t(k - 1)]->isEnabled(), std::ranges::count(shown, k) == 1);
        }
    }

    void aLayoutBlockOffersTheChannelsOfItsLayout_data() {
        QTest::addColumn<uint32_t>("layout");
        QTest::addColumn<int>("channels");
        // Channels offered by layouts 0 to 9, indexed by layout.
        const int channelsOf[] = {6, 6, 5, 5, 4, 3, 3, 2, 2, 2};
        for (uint32_t layout = 0; layout <= 9; ++layout) {
            QTest::addRow("layout %u", layout) << layout << channelsOf[layout];
        }
    }

    void aLayoutBlockOffersTheChannelsOfItsLayout() {
        QFETCH(uint32_t, layout);
        QFETCH(int, channels);
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // Buttons and time label are hidden first, so showing them is the call's doing.
        m.channelButtons().HideChannelButtons();
        m.lblPicTime->hide();
        m.channelButtons().ShowChannelButtons(6, layout);
        QCOMPARE(shownChannels(m), channelRange(1, channels));
        for (int k = 1; k <= kChannelCount; ++k) QCOMPARE(m.ChannelButtons[size_t(k - 1)]->isEnabled(), k <= channels);
        // The all-channels button is shown and enabled, and the pager is hidden.
        QVERIFY(!m.BitBtn0->isHidden() && m.BitBtn0->isEnabled());
        QVERIFY(m.Mux_Up_Dn->isHidden());
        QVERIFY(!m.lblPicTime->isHidden());
    }

    // A click from one recording to another that offers the same channels
    // paints what changed (the two rows, the time picker) and leaves alone
    // the channel buttons, the list's header and the date picker.
    void aRowClickPaintsOnlyWhatChanged() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // Layouts 2 and 3 both offer five channels, so moving between them changes no button.
        const WrittenRecording& layout2 = disk_.layouts[1];
        const WrittenRecording& layout3 = disk_.layouts[2];
        // layout3 is clicked first to learn its row, then layout2, so the watched click moves
        // back.
        const int layout3Row = clickRecording(m, layout3);
        QVERIFY(layout3Row >= 0 && clickRecording(m, layout2) >= 0);
        QCOMPARE(shownChannels(m), channelRange(1, 5));
        // Paints from the earlier clicks are flushed before counting starts.
        QCoreApplication::processEvents();

        std::vector<QWidget*> unchanged(m.ChannelButtons.begin(), m.ChannelButtons.begin() + 5);
        unchanged.push_back(m.DisklstvwRec->header()->viewport());
        unchanged.push_back(m.dtpDate);
        std::vector<QWidget*> watched = unchanged;
        watched.push_back(m.DisklstvwRec->viewport());
        watched.push_back(m.dtpTime);
        // Counting starts only now.
        const PaintCounter painted(watched);
        shell::selectRow(m.DisklstvwRec, layout3Row);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        QCoreApplication::processEvents();

        QCOMPARE(m.Position.EntryStart, layout3.firstSector());
        QCOMPARE(shownChannels(m), channelRange(1, 5));
        QVERIFY(painted[m.DisklstvwRec->viewport()] > 0);
        QVERIFY(painted[m.dtpTime] > 0);
        for (QWidget* widget : unchanged) QVERIFY2(painted[widget] == 0, qPrintable(widget->objectName()));
    }

    // The label shows the state it switches to; only switching off clears the
    // position and recomposes the 5802 split view from its clean copies.
    void theTimeLabelSwitchesTheOverlay() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // The overlay starts on.
        QCOMPARE(int(m.View.OsdOn), 1);
        m.Latitude->show();
        m.Longitude->show();
        m.Telemetry.GpsRecord.GpsValid = 1;
        std::array<QImage, 3>& layouts = m.View.LayoutBitmaps;
        // Clean copies: red 704 by 240 and green 704 by 272, with the blue 1408 by 544 view, so a
        // recompose shows as the blue giving way.
        layouts[0] = QImage(704, 240, QImage::Format_RGB32);  // a 240-line clean copy
        layouts[0].fill(Qt::red);
        layouts[1] = QImage(704, 272, QImage::Format_RGB32);
        layouts[1].fill(Qt::green);
        layouts[2] = QImage(1408, 544, QImage::Format_RGB32);
        layouts[2].fill(Qt::blue);
        const auto labelColour = [&m] {
            m.lblPicTime->ensurePolished();
            return m.lblPicTime->palette().color(m.lblPicTime->foregroundRole());
        };

        QTest::mouseClick(m.lblPicTime, Qt::LeftButton);
        QCOMPARE(int(m.View.OsdOn), 0);
        QCOMPARE(labelColour(), QColor(Qt::white));
        QVERIFY(m.Latitude->isHidden() && m.Longitude->isHidden());
        QVERIFY(!m.Telemetry.gpsValid());
        // Switching off recomposes: the left half is red down to row 479 and black at 481, while
        // the right half is green to the last row, 543.
        QCOMPARE(layouts[2].pixelColor(352, 100), QColor(Qt::red));
        QCOMPARE(layouts[2].pixelColor(352, 479), QColor(Qt::red));
        QCOMPARE(layouts[2].pixelColor(352, 481), QColor(Qt::black));
        QCOMPARE(layouts[2].pixelColor(1056, 543), QColor(Qt::green));

        // Refilled blue and GPS marked valid again before switching on.
        layouts[2].fill(Qt::blue);
        m.Telemetry.GpsRecord.GpsValid = 1;
        QTest::mouseClick(m.lblPicTime, Qt::LeftButton);
        QCOMPARE(int(m.View.OsdOn), 1);
        // Switching on greys the label, keeps GPS valid and leaves the view blue: no recompose.
        QCOMPARE(labelColour(), QColor(128, 128, 128));
        QVERIFY(m.Telemetry.gpsValid());
        QCOMPARE(layouts[2].pixelColor(352, 100), QColor(Qt::blue));
    }
};

int main(int argc, char** argv) {
    // The program's own application object, which the forms under test run on.
    shell::QuillonApplication application(argc, argv);
    ChannelButtonsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ChannelButtonsTest.moc"
