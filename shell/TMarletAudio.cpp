// The audio player of the main form: the sound output of playback. The
// player (shell::AudioPlayer) keeps the device and the last block; the form
// tells it where the block comes from and whether playback runs forward at
// normal speed.
#include <QRadioButton>
#include <QTimer>

#include "platform/audio/AudioOut.h"
#include "shell/TMarlet.h"
#include "shell/playback/AudioPlayer.h"
#include "storage/TNoxTool.h"
#include "ui/MessageBoxes.h"

void TMarlet::ResetAudioDevice() { audioPlayer_->resetDevice(); }

int TMarlet::PlayAudioBlock(int length, const QByteArray& stream) {
    const bool normalForward = tmrPlay->isActive() && Playback.PlaySpeed == 1 && Playback.SlowFactor == 1 &&
                               Playback.PlayDirection == 1 && Playback.SlowDirection == 1;
    // The family of the recording on show says where the block came from.
    const AudioSource source{.family = recordingFamily().storage,
                             .RecordFormat = Position.Recording.RecordFormat,
                             .AudioChannelCode = Position.Recording.AudioChannelCode,
                             .AudioRateCode = Position.Recording.AudioRateCode,
                             .streamHeaderByte1 = Fetch.readState().StreamBlockHeader[1]};
    return audioPlayer_->playBlock(length, stream, normalForward, source);
}

int TMarlet::CloseAudioDevice() {
    switch (audioPlayer_->release()) {
        case shell::AudioPlayer::Release::Done:
            return 0;
        case shell::AudioPlayer::Release::ResetFailed:
            ui::showMessageDialog(QStringLiteral("WaveOutReset Error!"), ui::MessageIcon::Information);
            return -1;
        case shell::AudioPlayer::Release::CloseFailed:
            ui::showMessageDialog(QStringLiteral("WaveOutClose Error!"), ui::MessageIcon::Information);
            return -1;
        case shell::AudioPlayer::Release::NothingPlayed:
            break;
    }
    return -1;
}

platform::AudioOut& TMarlet::audioOut() { return audioPlayer_->out(); }
