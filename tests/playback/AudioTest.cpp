// The audio player through the null output: the format of each source, the
// conditions under which a block sounds, a machine without an output, the
// release; the mu-law decoding against sox; and the sound the Play button
// starts, read from a recording file with audio parts.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

#include "platform/audio/MuLawDecode.h"
#include "platform/audio/NullAudioOut.h"
#include "shell/playback/AudioPlayer.h"
#include "shell/playback/BlockSound.h"
#include "storage/TNoxTool.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

using platform::NullAudioOut;
using CallKind = platform::NullAudioOut::CallKind;

// Checks the audio player against a NullAudioOut that records every call instead of sounding. A
// Player pairs a fresh player with its output, table cases feed playBlock one block per source,
// and each test reads back the recorded Open, Play, Reset and Close calls and the player's WaveOut
// and AudioBuffer state. MuLawTest pipes all 256 codes through the sox binary and compares its
// samples with decodeMuLaw. BlockSoundTest writes a three-block recording file with audio parts
// and checks that readBlockSound returns exactly the audio sectors from the current picture's
// share on. That sound is then played forward and backward.
struct Player {
    MarletAudio state;
    NullAudioOut* out = nullptr;
    std::unique_ptr<shell::AudioPlayer> player;

    // The raw pointer is taken before the output is moved into the player, so tests can still read
    // its calls; it stays valid only as long as the player owns the output.
    Player() {
        auto output = std::make_unique<NullAudioOut>();
        out = output.get();
        player = std::make_unique<shell::AudioPlayer>(state, std::move(output));
    }
};

// The length is given so the array holds exactly these five bytes.
const QByteArray kBlock("\x01\x7f\x80\xff\x10", 5);

struct FormatCase {
    const char* name;
    AudioSource source{};
    // An empty value means playBlock must return -1 and the output must see no call at all.
    std::optional<int> channels{};  // nothing: no output is opened
    int rate = 0;
};

// Each case gives only the source fields that matter; the rest stay zero, so a case like format 4
// shows that the codes are ignored when the format decides.
const FormatCase kFormats[] = {
    {.name = "a 5802 disk plays mono at 41100 whatever the codes say",
     .source = {.family = &storage::kDisk5802Family, .RecordFormat = 3, .AudioChannelCode = 2, .AudioRateCode = 2,
                .streamHeaderByte1 = 0x1F},
     .channels = 1, .rate = 41100},
    {.name = "a 5802 disk with two channels in its stream header plays stereo",
     .source = {.family = &storage::kDisk5802Family, .streamHeaderByte1 = 0x20}, .channels = 2, .rate = 41100},
    {.name = "a 5802 stream header without channels plays nothing",
     .source = {.family = &storage::kDisk5802Family, .streamHeaderByte1 = 0x0F}},
    {.name = "a 5802 stream header with three channels plays nothing",
     .source = {.family = &storage::kDisk5802Family, .streamHeaderByte1 = 0x30}},
    {.name = "a wide disk plays mono at 7000",
     .source = {.family = &storage::kWideDiskFamily, .RecordFormat = 3, .AudioRateCode = 2}, .channels = 1,
     .rate = 7000},
    {.name = "an NVR recording file's wide blocks play as the wide disk's",
     .source = {.family = &storage::kNvrFileFamily, .RecordFormat = 0}, .channels = 1, .rate = 7000},
    {.name = "format 3 with rate and channel codes 2 plays stereo at 21150",
     .source = {.family = &storage::kDefaultDiskFamily, .RecordFormat = 3, .AudioChannelCode = 2, .AudioRateCode = 2}, .channels = 2,
     .rate = 21150},
    {.name = "format 2 with other codes plays mono at 10725",
     .source = {.family = &storage::kRecordingFileFamily, .RecordFormat = 2, .AudioChannelCode = 1, .AudioRateCode = 1}, .channels = 1, .rate = 10725},
    {.name = "format 4 of a recording file goes by the format",
     .source = {.family = &storage::kRecordingFileFamily, .RecordFormat = 4}, .channels = 1, .rate = 10725},
    {.name = "any other format plays mono at 7300", .source = {.family = &storage::kDefaultDiskFamily, .RecordFormat = 0}, .channels = 1,
     .rate = 7300},
};

TEST(AudioPlayerTest, FormatBySource) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        Player p;
        const int result = p.player->playBlock(int(kBlock.size()), kBlock, true, c.source);
        if (!c.channels) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(p.out->calls().empty());
            continue;
        }
        EXPECT_EQ(result, 0);
        // A block that sounds on a new player gives exactly two calls, Open with the chosen
        // channels and rate and then Play with the block's bytes, and marks WaveOut as 1.
        ASSERT_EQ(p.out->calls().size(), 2u);
        EXPECT_EQ(p.out->calls()[0].kind, CallKind::Open);
        EXPECT_EQ(p.out->calls()[0].channels, *c.channels);
        EXPECT_EQ(p.out->calls()[0].samplesPerSecond, c.rate);
        EXPECT_EQ(p.out->calls()[1].kind, CallKind::Play);
        EXPECT_EQ(p.out->calls()[1].bytes, kBlock);
        EXPECT_EQ(p.state.WaveOut, 1u);
    }
}

TEST(AudioPlayerTest, OnlyNormalForwardPlaybackSoundsButTheBlockIsKept) {
    Player p;
    const QByteArray stream = kBlock + QByteArray("tail");
    // With forward false nothing reaches the output and WaveOut stays 0, yet the first 3 bytes of
    // the longer stream are still kept in AudioBuffer, so the length cuts the stream.
    EXPECT_EQ(p.player->playBlock(3, stream, false, {}), 0);
    EXPECT_TRUE(p.out->calls().empty());
    EXPECT_EQ(p.state.AudioBuffer, kBlock.left(3));
    EXPECT_EQ(p.state.WaveOut, 0u);
}

TEST(AudioPlayerTest, EachBlockReplacesTheOneBefore) {
    Player p;
    p.player->playBlock(int(kBlock.size()), kBlock, true, {});
    // Clearing the first block's Open and Play leaves only the second block's calls: the old
    // output is reset and closed before the new one is opened and played.
    p.out->forgetCalls();
    p.player->playBlock(2, kBlock, true, {});
    std::vector<CallKind> kinds;
    for (const NullAudioOut::Call& call : p.out->calls()) kinds.push_back(call.kind);
    EXPECT_EQ(kinds, (std::vector<CallKind>{CallKind::Reset, CallKind::Close, CallKind::Open, CallKind::Play}));
    EXPECT_EQ(p.out->calls().back().bytes, kBlock.left(2));
}

TEST(AudioPlayerTest, LengthsOutsideTheStreamPlayNothing) {
    // A length of 0, a negative one, or 6 for a 5-byte stream is refused before any output call.
    for (int length : {0, -1, int(kBlock.size()) + 1}) {
        SCOPED_TRACE(length);
        Player p;
        EXPECT_EQ(p.player->playBlock(length, kBlock, true, {}), -1);
        EXPECT_TRUE(p.out->calls().empty());
    }
}

TEST(AudioPlayerTest, WithoutAnOutputDeviceTheBlockIsRefusedQuietly) {
    Player p;
    // The output now refuses to open, so playBlock gives -1 and WaveOut stays 0 rather than
    // failing loudly.
    p.out->refuseOpen(true);
    EXPECT_EQ(p.player->playBlock(int(kBlock.size()), kBlock, true, {}), -1);
    EXPECT_EQ(p.state.WaveOut, 0u);
}

TEST(AudioPlayerTest, ReleaseAtShutdown) {
    Player never;
    // A player that never opened an output reports NothingPlayed on release.
    EXPECT_EQ(never.player->release(), shell::AudioPlayer::Release::NothingPlayed);

    Player played;
    played.player->playBlock(int(kBlock.size()), kBlock, true, {});
    // resetDevice clears WaveOut, and release after a played block reports Done.
    played.player->resetDevice();
    EXPECT_EQ(played.state.WaveOut, 0u);
    EXPECT_EQ(played.player->release(), shell::AudioPlayer::Release::Done);
}

// sox decodes every code the way the recorders meant it.
TEST(MuLawTest, AllCodesDecodeAsSoxDecodesThem) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray codes;
    for (int code = 0; code < 256; ++code) codes.append(char(code));
    const QString in = folder.filePath("in.ul");
    const QString out = folder.filePath("out.s16");
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(codes);
    file.close();
    // sox writes 16-bit signed little-endian samples at the input's rate, so each code becomes one
    // two-byte sample and 256 codes give the 512 bytes checked next.
    const int status = QProcess::execute(QStringLiteral(QUILLON_SOX),
                                         {"-t", "ul", "-r", "8000", "-c", "1", in, "-t", "s16", "-e", "signed", "-L", out});
    ASSERT_EQ(status, 0);
    QFile decoded(out);
    ASSERT_TRUE(decoded.open(QIODevice::ReadOnly));
    const QByteArray expected = decoded.readAll();
    ASSERT_EQ(expected.size(), 512);
    EXPECT_EQ(platform::decodeMuLaw(codes), expected);
}

// A recording file of three blocks, each with an audio part before its
// pictures: the Play button's sound is the current block's part from the
// share of its pictures still to come.
class BlockSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        path_ = folder_.filePath("AUDIO.VOD").toStdString();
        mediawriter::Recording r;
        r.audio = true;
        // Twelve pictures at four per block give the three blocks asserted below.
        r.pictures = 12;
        r.picturesPerBlock = 4;
        r.recordFormat = 3;
        written_ = mediawriter::writeVodFile(path_, r);
        ASSERT_EQ(written_.blocks.size(), 3u);
    }

    std::vector<uint8_t> header(int32_t block) {
        std::vector<uint8_t> bytes(2060);
        TRecordingFacts facts;
        // Each block starts 2097152 bytes into the file, so block 2's header is read from offset
        // 4194304.
        EXPECT_TRUE(NoxTool.ReadFileBlockHeader(bytes, path_, 2060, uint64_t(block) * 2097152, facts));
        return bytes;
    }

    // The part's data sectors from the share of pictures given, straight from the file.
    QByteArray partFromFile(int32_t block, uint32_t parts, uint32_t part) {
        const mediawriter::WrittenBlock& b = written_.blocks[size_t(block)];
        // The part is split by the number of pictures: with 8 data sectors, 4 pictures and picture
        // 1, skip is 8 × 1 / 4 = 2 sectors.
        const uint64_t skip = uint64_t(b.audioDataSectors) * part / parts;
        QFile file(QString::fromStdString(path_));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The +1 steps over the part's first sector, so the seek lands on the first data sector
        // after the skipped share.
        file.seek(qint64(*b.audioSector + 1 + skip) * 512);
        return file.read(qint64(b.audioDataSectors - skip) * 512);
    }

    QTemporaryDir folder_;
    std::string path_;
    mediawriter::WrittenRecording written_;
};

TEST_F(BlockSoundTest, PlayingForwardHandsTheBlocksAudioFromThePictureOn) {
    for (int32_t block : {0, 1, 2}) {
        const std::vector<uint8_t> h = header(block);
        // The picture count is the little-endian 16-bit value at header bytes 20 and 21, used as
        // the number of shares in partFromFile.
        const uint32_t items = uint32_t(h[20]) | uint32_t(h[21]) << 8;
        for (uint32_t picture : {1u, 3u}) {
            // The trace number holds both loop values, so 23 names block 2, picture 3.
            SCOPED_TRACE(block * 10 + int(picture));
            const QByteArray sound = shell::readBlockSound(
                NoxTool, {.fileMode = true, .filePath = path_, .curBlock = block, .curPicture = picture, .blockHeader = h});
            ASSERT_FALSE(sound.isEmpty());
            EXPECT_EQ(sound, partFromFile(block, items, picture));

            Player p;
            p.player->playBlock(int(sound.size()), sound, true, {.RecordFormat = 3});
            ASSERT_EQ(p.out->calls().size(), 2u);
            EXPECT_EQ(p.out->calls()[1].bytes, sound);

            Player backward;
            // The same sound played backward reaches no output.
            backward.player->playBlock(int(sound.size()), sound, false, {.RecordFormat = 3});
            EXPECT_TRUE(backward.out->calls().empty());
        }
    }
}

TEST_F(BlockSoundTest, BlocksWithoutAnAudioPartOrWithMpeg4AudioGiveNothing) {
    std::vector<uint8_t> h = header(1);
    // Byte 24 set to zero marks a header without an audio part, and an empty header gives nothing
    // as well.
    h[24] = 0;  // no audio part
    EXPECT_TRUE(shell::readBlockSound(NoxTool, {.fileMode = true, .filePath = path_, .curBlock = 1, .blockHeader = h})
                    .isEmpty());
    const std::vector<uint8_t> none;
    EXPECT_TRUE(shell::readBlockSound(NoxTool, {.fileMode = true, .filePath = path_, .curBlock = 1, .blockHeader = none})
                    .isEmpty());

    std::vector<uint8_t> mpeg4(512, 0);
    // With format 8 and this byte in the MPEG-4 block, no sound is read, even though the header is
    // a real one.
    mpeg4[164] = 0x40;  // the MPEG-4 block carries its own audio
    EXPECT_TRUE(shell::readBlockSound(NoxTool, {.drive = 0, .curBlock = 1, .blockHeader = header(1), .RecordFormat = 8,
                                                .mpeg4Block = mpeg4})
                    .isEmpty());
}

}  // namespace
