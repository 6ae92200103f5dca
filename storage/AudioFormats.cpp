// A block's sound plays in the format its family names.
#include "storage/AudioFormats.h"

std::optional<AudioFormat> audioFormatFor(const AudioSource& source) { return source.family->audioFormat(source); }
