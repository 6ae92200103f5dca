// Drives xvid_encore for the fixtures: one encoder instance per group, fixed
// quantiser, no B-frames, so every coded frame comes out in display order and
// each group can be decoded on its own from its sequence header.
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

#include <xvid.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>
#include <string>

#include "tools/mpeg4fixtures/SyntheticPicture.h"

namespace mpeg4fixtures {
namespace {

// The MPEG-4 picture (VOP) start code. Everything in the first coded frame before it is taken as
// the sequence header.
constexpr std::array<uint8_t, 4> kPictureStartCode = {0x00, 0x00, 0x01, 0xB6};
// Time base for every group: each frame lasts fincr / fbase = 1/25 s.
constexpr int kFramesPerSecond = 25;

// xvid_global must initialise the library before any encoder is created. call_once runs it once
// per process, even when groups are encoded from several threads.
void initialiseCodecLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        xvid_gbl_init_t init{};
        init.version = XVID_VERSION;
        xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
    });
}

// Owns one encoder instance for the length of a group.
class Encoder {
public:
    // Zero B-frames keeps coded order equal to display order. The key interval is set to the
    // group's length, while encode sets each frame's type itself.
    Encoder(int width, int height, int frameCount) {
        xvid_enc_create_t create{};
        create.version = XVID_VERSION;
        create.profile = XVID_PROFILE_AS_L4;
        create.width = width;
        create.height = height;
        create.max_bframes = 0;
        create.fincr = 1;
        create.fbase = kFramesPerSecond;
        create.max_key_interval = frameCount;
        if (xvid_encore(nullptr, XVID_ENC_CREATE, &create, nullptr) < 0 || create.handle == nullptr)
            throw std::runtime_error("xvid_encore could not create an encoder");
        handle_ = create.handle;
    }
    ~Encoder() { xvid_encore(handle_, XVID_ENC_DESTROY, nullptr, nullptr); }
    // Copying is deleted so the handle is destroyed exactly once, by the destructor.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    std::vector<uint8_t> encode(PlanarPicture& picture, bool intra, int quantizer) {
        // Output room is three bytes a pixel plus 4096; for 720 x 576 that is 1,248,256 bytes. The
        // vector is cut to the written length afterwards.
        std::vector<uint8_t> out(size_t(picture.width) * picture.height * 3 + 4096);
        xvid_enc_frame_t frame{};
        frame.version = XVID_VERSION;
        frame.vop_flags = XVID_VOP_HALFPEL | XVID_VOP_INTER4V;
        frame.motion = XVID_ME_ADVANCEDDIAMOND16 | XVID_ME_HALFPELREFINE16 | XVID_ME_HALFPELREFINE8;
        frame.input.csp = XVID_CSP_PLANAR;
        frame.input.plane[0] = picture.y.data();
        frame.input.plane[1] = picture.u.data();
        frame.input.plane[2] = picture.v.data();
        // Planar 4:2:0 input has half-width chroma planes, which is why checkRequest demands even
        // sizes.
        frame.input.stride[0] = picture.width;
        frame.input.stride[1] = picture.width / 2;
        frame.input.stride[2] = picture.width / 2;
        // A group's first frame is forced intra and the rest predicted, all at the one fixed
        // quantiser.
        frame.type = intra ? XVID_TYPE_IVOP : XVID_TYPE_PVOP;
        frame.quant = quantizer;
        frame.bitstream = out.data();
        frame.length = int(out.size());
        const int written = xvid_encore(handle_, XVID_ENC_ENCODE, &frame, nullptr);
        // A zero or negative return means no frame came out, so each call either yields one coded
        // frame or throws.
        if (written <= 0) throw std::runtime_error("xvid_encore produced no frame (" + std::to_string(written) + ")");
        out.resize(size_t(written));
        return out;
    }

private:
    void* handle_ = nullptr;
};

void checkRequest(const MovingPictures& request) {
    if (request.width <= 0 || request.height <= 0 || request.width % 2 != 0 || request.height % 2 != 0)
        throw std::invalid_argument("fixture pictures need an even, positive width and height");
    if (request.frameCount < 1) throw std::invalid_argument("a group needs at least one frame");
    if (request.quantizer < 1 || request.quantizer > 31) throw std::invalid_argument("quantiser out of 1..31");
}

}  // namespace

// Putting the sequence header back in front of the frames restores frame 0 as the encoder produced
// it.
std::vector<uint8_t> EncodedGroup::elementaryStream() const {
    std::vector<uint8_t> stream(sequenceHeader);
    for (const auto& frame : frames) stream.insert(stream.end(), frame.begin(), frame.end());
    return stream;
}

bool splitSequenceHeader(const std::vector<uint8_t>& firstFrame, std::vector<uint8_t>& sequenceHeader,
                         std::vector<uint8_t>& picture) {
    const auto start = std::search(firstFrame.begin(), firstFrame.end(), kPictureStartCode.begin(),
                                   kPictureStartCode.end());
    // With no start code the frame cannot be split. A start code at byte 0 gives an empty header,
    // which encodeMovingPictures rejects.
    if (start == firstFrame.end()) return false;
    sequenceHeader.assign(firstFrame.begin(), start);
    picture.assign(start, firstFrame.end());
    return true;
}

EncodedGroup encodeMovingPictures(const MovingPictures& request) {
    checkRequest(request);
    initialiseCodecLibrary();
    // A fresh encoder per group, so each group's first frame carries its own sequence header.
    Encoder encoder(request.width, request.height, request.frameCount);
    EncodedGroup group;
    group.width = request.width;
    group.height = request.height;
    for (int i = 0; i < request.frameCount; ++i) {
        // firstPicture offsets the index so a later group can continue the same pictures. A scene
        // callback, when set, replaces the synthetic picture.
        const int index = request.firstPicture + i;
        PlanarPicture picture =
            request.scene ? request.scene(index) : syntheticPicture(request.width, request.height, index);
        std::vector<uint8_t> coded = encoder.encode(picture, i == 0, request.quantizer);
        if (i == 0) {
            std::vector<uint8_t> intraPicture;
            if (!splitSequenceHeader(coded, group.sequenceHeader, intraPicture) || group.sequenceHeader.empty())
                throw std::runtime_error("the first coded frame carries no sequence header");
            // Only the picture part of frame 0 stays in frames; its header is kept in
            // group.sequenceHeader.
            coded = std::move(intraPicture);
        }
        group.frames.push_back(std::move(coded));
    }
    return group;
}

}  // namespace mpeg4fixtures
