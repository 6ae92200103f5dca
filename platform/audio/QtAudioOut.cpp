/*
 * Plays mu-law blocks on the default Qt output device. open builds a 16-bit sink for the given
 * channels and rate; play decodes each block into the buffer the sink pulls from; reset and close
 * stop the sink. play needs a successful open first.
 */
#include "platform/audio/QtAudioOut.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "platform/audio/MuLawDecode.h"

namespace platform {

QtAudioOut::QtAudioOut() = default;

QtAudioOut::~QtAudioOut() { close(); }

bool QtAudioOut::open(int channels, int samplesPerSecond) {
    // Reopening first drops any earlier sink and buffer.
    close();
    if (channels < 1 || samplesPerSecond < 1) return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setChannelCount(channels);
    format.setSampleRate(samplesPerSecond);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<QAudioSink>(device, format);
    return sink_->error() == QAudio::NoError;
}

bool QtAudioOut::play(const QByteArray& muLaw) {
    if (!sink_) return false;
    // The sink still reads from the buffer, so it is stopped and the buffer closed before the data
    // is replaced.
    sink_->stop();
    samples_.close();
    samples_.setData(decodeMuLaw(muLaw));
    if (!samples_.open(QIODevice::ReadOnly)) return false;
    sink_->start(&samples_);
    return sink_->error() == QAudio::NoError;
}

bool QtAudioOut::reset() {
    if (!sink_) return true;
    sink_->stop();
    // An underrun, where the sink ran out of samples, still counts as a good stop.
    return sink_->error() == QAudio::NoError || sink_->error() == QAudio::UnderrunError;
}

bool QtAudioOut::close() {
    if (sink_) sink_->stop();
    sink_.reset();
    samples_.close();
    return true;
}

}  // namespace platform
