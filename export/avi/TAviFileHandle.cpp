// CreateAviFile, CloseAviFile and the chunk writes over libavformat.
#include "export/avi/TAviFileHandle.h"

#include <algorithm>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

namespace exporting {
namespace {

// Packs the first character into the lowest byte, so the tag written little-endian reads in the
// order given: 'M' lands in bits 0 to 7 and 'C' in bits 24 to 31.
constexpr uint32_t fourCc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// Chunk header, the pad byte of an odd chunk, and its entries in the old and
// the extended index.
constexpr uint64_t kChunkOverheadBytes = 8 + 1 + 16 + 8;
// The muxer's closing work beyond the index entries: list sizes, the index
// chunk headers of each riff, a new riff header.
constexpr uint64_t kClosingReserveBytes = 8192;

// The time base is one unit per frame, so a frame position is its timestamp unchanged. The stream
// and the rate are kept on the handle because writeAviFrame needs them for every frame.
bool addVideoStream(TAviFileHandle& h, const AviVideoFormat& video) {
    AVStream* stream = avformat_new_stream(h.AviFile, nullptr);
    if (stream == nullptr) return false;
    AVCodecParameters* p = stream->codecpar;
    p->codec_type = AVMEDIA_TYPE_VIDEO;
    p->codec_id = AV_CODEC_ID_MSVIDEO1;
    p->codec_tag = fourCc('M', 'S', 'V', 'C');
    p->width = video.width;
    p->height = video.height;
    p->bits_per_coded_sample = 16;
    stream->time_base = AVRational{1, video.rate};
    stream->avg_frame_rate = AVRational{video.rate, 1};
    h.VideoStream = stream;
    h.frameRate = video.rate;
    return true;
}

// The time base is one unit per sample, so AudioPosition, counted in samples, serves directly as
// the timestamp. The bit rate is widened to 64 bits before the multiply by 8.
bool addAudioStream(TAviFileHandle& h, const WaveFormatEx& format) {
    AVStream* stream = avformat_new_stream(h.AviFile, nullptr);
    if (stream == nullptr) return false;
    AVCodecParameters* p = stream->codecpar;
    p->codec_type = AVMEDIA_TYPE_AUDIO;
    p->codec_id = AV_CODEC_ID_PCM_MULAW;
    p->codec_tag = format.formatTag;
    av_channel_layout_default(&p->ch_layout, format.channels);
    p->sample_rate = int(format.samplesPerSecond);
    p->block_align = format.blockAlign;
    p->bits_per_coded_sample = format.bitsPerSample;
    p->bit_rate = int64_t(format.averageBytesPerSecond) * 8;
    stream->time_base = AVRational{1, int(format.samplesPerSecond)};
    h.AudioStream = stream;
    return true;
}

// A positive rate is needed because it becomes the denominator of the video time base.
bool validVideo(const AviVideoFormat& video) {
    return MsVideo1Encoder::acceptsSize(video.width, video.height) && video.rate > 0 && video.keyFrameEvery > 0;
}

// Accepts only 8-bit mu-law at one byte per channel per sample, so 2 channels need blockAlign 2.
// The rate limit keeps the int casts in addAudioStream and writeAviAudio in range.
bool validAudio(const WaveFormatEx& format) {
    return format.formatTag == kWaveFormatMuLaw && format.bitsPerSample == 8 && format.channels >= 1 &&
           format.channels <= 8 && format.blockAlign == format.channels && format.samplesPerSecond > 0 &&
           format.samplesPerSecond <= 1'000'000;
}

// Frees whatever CreateAviFile managed to build, so it serves a handle at any stage of
// construction. Deleting the handle also destroys its encoder.
void release(TAviFileHandle* h) {
    if (h->AviFile != nullptr) {
        avio_closep(&h->AviFile->pb);
        avformat_free_context(h->AviFile);
    }
    av_packet_free(&h->packet);
    delete h;
}

// One chunk of the stream at the position, counted in the stream's own units.
bool writeChunk(TAviFileHandle& h, AVStream* stream, AVRational unit, int64_t position, std::span<const uint8_t> bytes,
                bool keyFrame) {
    // The one packet on the handle is reused for every chunk. It points at the caller's bytes and
    // does not own them, and its pointer is cleared after the write. An empty span makes a
    // zero-size chunk.
    AVPacket* packet = h.packet;
    av_packet_unref(packet);
    packet->data = const_cast<uint8_t*>(bytes.data());
    packet->size = int(bytes.size());
    packet->stream_index = stream->index;
    // With the units used here (1/rate for video, 1/samples-per-second for sound), the rescale
    // leaves the position unchanged.
    packet->pts = packet->dts = av_rescale_q(position, unit, stream->time_base);
    packet->flags = keyFrame ? AV_PKT_FLAG_KEY : 0;
    const int result = av_write_frame(h.AviFile, packet);
    packet->data = nullptr;
    packet->size = 0;
    if (result < 0) return false;
    // Only successful writes are counted, and aviSizeAfter depends on this count.
    ++h.chunks;
    return true;
}

}  // namespace

TAviFileHandle* CreateAviFile(const std::string& fileName, const AviVideoFormat& video,
                              const WaveFormatEx* audioFormat) {
    // Formats are checked before anything is allocated, so a refused format never creates or
    // replaces a file.
    if (!validVideo(video) || (audioFormat != nullptr && !validAudio(*audioFormat))) return nullptr;
    auto* h = new TAviFileHandle;
    h->packet = av_packet_alloc();
    if (h->packet == nullptr || avformat_alloc_output_context2(&h->AviFile, nullptr, "avi", fileName.c_str()) < 0) {
        release(h);
        return nullptr;
    }
    if (audioFormat != nullptr) h->AudioFormat = *audioFormat;
    h->CompressedStream =
        std::make_unique<MsVideo1Encoder>(video.width, video.height, video.quality, video.keyFrameEvery);
    // The order matters: streams must be declared and the file opened before the header is
    // written. A failure at any step releases the handle, which closes the file if avio_open
    // succeeded.
    const bool made = addVideoStream(*h, video) && (audioFormat == nullptr || addAudioStream(*h, *audioFormat)) &&
                      avio_open(&h->AviFile->pb, fileName.c_str(), AVIO_FLAG_WRITE) >= 0 &&
                      avformat_write_header(h->AviFile, nullptr) >= 0;
    if (!made) {
        release(h);
        return nullptr;
    }
    return h;
}

uint32_t CloseAviFile(TAviFileHandle* handle) {
    if (handle == nullptr) return kAviErrBadHandle;
    av_write_trailer(handle->AviFile);
    release(handle);
    return 0;
}

// With the last frame at 5, position 3 gives 6, and position 9 stays 9.
int64_t nextFramePosition(const TAviFileHandle& handle, int64_t position) {
    return std::max(position, handle.lastFramePosition + 1);
}

bool writeAviFrame(TAviFileHandle& handle, int64_t position, const PixelView& picture) {
    bool keyFrame = false;
    // A refused picture writes nothing and leaves lastFramePosition unchanged.
    if (!handle.CompressedStream->encode(picture, handle.frameBytes, keyFrame)) return false;
    const AVRational unit = AVRational{1, handle.frameRate};
    const int64_t at = nextFramePosition(handle, position);
    // With the last frame at 5 and a target of 8, empty chunks fill 6 and 7. For the first frame
    // (last is -1) at position 2, empties fill 0 and 1.
    for (int64_t empty = handle.lastFramePosition + 1; empty < at; ++empty)
        if (!writeChunk(handle, handle.VideoStream, unit, empty, {}, false)) return false;
    if (!writeChunk(handle, handle.VideoStream, unit, at, handle.frameBytes, keyFrame)) return false;
    handle.lastFramePosition = at;
    return true;
}

bool writeAviAudio(TAviFileHandle& handle, std::span<const uint8_t> bytes) {
    // The limit exists because the packet holds its size as an int.
    if (handle.AudioStream == nullptr || bytes.size() > size_t(INT32_MAX)) return false;
    const AVRational unit = AVRational{1, int(handle.AudioFormat.samplesPerSecond)};
    if (!writeChunk(handle, handle.AudioStream, unit, handle.AudioPosition, bytes, true)) return false;
    // The position advances in whole samples: 1000 bytes of 2-channel sound moves it by 500.
    // blockAlign is nonzero whenever a sound stream exists.
    handle.AudioPosition += int64_t(bytes.size()) / handle.AudioFormat.blockAlign;
    return true;
}

uint64_t aviSizeAfter(const TAviFileHandle& handle, size_t chunkBytes, int64_t emptyChunks) {
    // Beyond this many empty chunks the answer passes any cap there can be.
    constexpr int64_t kManyChunks = int64_t(1) << 40;
    // Capping both inputs at 2^40 keeps the sum below 64 bits. For example, 2^40 chunks times 33
    // bytes is under 2^46.
    if (emptyChunks > kManyChunks || chunkBytes > uint64_t(kManyChunks)) return UINT64_MAX;
    // A negative offset is counted as zero.
    const uint64_t written = uint64_t(std::max<int64_t>(0, avio_tell(handle.AviFile->pb)));
    const uint64_t chunks = uint64_t(handle.chunks) + uint64_t(std::max<int64_t>(0, emptyChunks)) + 1;
    // Example: 1,000,000 bytes written, 20 chunks, 2 empties, and a 5,000-byte chunk. That is 23
    // chunks times 33, or 759, so the bound is 1,000,000 + 5,000 + 759 + 8,192 = 1,013,951.
    return written + chunkBytes + chunks * kChunkOverheadBytes + kClosingReserveBytes;
}

}  // namespace exporting
