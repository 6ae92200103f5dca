/*
 * Builds a mediawriter::Recording of MPEG-4 groups of the moving scene. For each group it encodes
 * the next framesPerGroup pictures, works out the group's start time, video standard code and
 * optional tone, and packs them into one block item. Group g starts at scene picture firstPicture
 * + g x framesPerGroup, so the groups carry on from one another in the scene.
 */
#include "tools/mpeg4fixtures/Mpeg4Recording.h"

#include <stdexcept>

#include "storage/records/BlockRecords.h"
#include "tools/mediawriter/MuLaw.h"
#include "tools/mediawriter/RecTimeMath.h"
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace mpeg4fixtures {
namespace {

constexpr double kToneHz = 440.0;
constexpr uint8_t kPalStandard = 2;
constexpr uint8_t kNtscStandard = 1;

}  // namespace

mediawriter::Recording mpeg4Recording(const Mpeg4RecordingRequest& request) {
    // A zero frame rate would divide by zero when working out the audio samples and the group
    // times below.
    if (request.groups <= 0 || request.framesPerSecond == 0) throw std::invalid_argument("a recording needs groups");
    mediawriter::Recording recording;
    recording.type = request.type;
    recording.start = request.start;
    recording.recordFormat = uint8_t(records::kMpeg4RecordFormat);
    recording.width = uint16_t(request.width);
    recording.height = uint16_t(request.height);
    recording.fps = request.framesPerSecond;
    recording.picturesPerBlock = request.groupsPerBlock;
    // The sound is recorded at the rate the player plays it at.
    const uint32_t audioRate = mediawriter::audioSampleRateFor(uint8_t(records::kMpeg4RecordFormat));
    // This is the sound for the time one group covers, rounded down. For example, 25 frames at 25
    // fps give exactly audioRate samples.
    const uint64_t samplesPerGroup = uint64_t(request.framesPerGroup) * audioRate / request.framesPerSecond;
    for (int g = 0; g < request.groups; ++g) {
        const int groupStart = g * request.framesPerGroup;
        const EncodedGroup group = encodeMovingPictures({.width = request.width,
                                                         .height = request.height,
                                                         .frameCount = request.framesPerGroup,
                                                         .firstPicture = request.firstPicture + groupStart,
                                                         .quantizer = request.quantizer,
                                                         .scene = request.scene});
        Mpeg4BlockFields fields;
        // Integer division gives whole seconds. With 30 frames per group at 25 fps, group 1 starts
        // 30/25 = 1 s in and group 2 starts 60/25 = 2 s in.
        fields.time = mediawriter::addSeconds(request.start, groupStart / request.framesPerSecond);
        // Heights of 576 and 288 count as PAL; any height that is not a multiple of 288, such as
        // 480, counts as NTSC.
        fields.standardCode = request.height % 288 == 0 ? kPalStandard : kNtscStandard;
        fields.framesPerSecond = request.framesPerSecond;
        if (request.audio) {
            // The tone gets the index of the group's first sample and the group's sample count, so
            // each group's sound follows on from the previous group's samples.
            fields.audio = mediawriter::muLawTone(uint64_t(g) * samplesPerGroup, samplesPerGroup, audioRate, kToneHz);
        }
        recording.mpeg4Groups.push_back(packMpeg4Block(group, fields));
    }
    // This is one picture per packed group, not one per frame.
    recording.pictures = uint32_t(recording.mpeg4Groups.size());
    return recording;
}

}  // namespace mpeg4fixtures
