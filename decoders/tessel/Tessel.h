/* Tessel's plain C interface: integer decoder handles, and one MPEG-4 frame at
   a time decoded into caller memory as 24-bit B, G, R rows stored bottom-up,
   optionally behind a 54-byte bitmap file header so the result loads as a
   bitmap file. */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "decoders/tessel/TesselApi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of the bitmap file header that DecodeMpeg4Ex writes before the picture. */
#define TESSEL_BITMAP_HEADER_BYTES 54

/* DecodeMpeg4Ex: the frame was decoded, but the stream's picture size differs
   from the one the output was sized for, so nothing was written behind the
   header. */
#define TESSEL_ERR_OUTPUT_SIZE (-100)

/* A bitstream pointer that is null with a length above 0, or a length the
   codec cannot take; nothing was decoded. */
#define TESSEL_ERR_INPUT (-101)

/* A new handle (1 for the first of the process; handles are never reused). */
TESSEL_API int GetXvidDecoder(void);

/* Writes the bitmap file header for width x height at output, then decodes the
   frame behind it. The output must hold 54 + width * height * 3 bytes; the
   picture is written only when the stream's current picture size is exactly
   width x height. Returns what DecodeMpeg4 returns, or TESSEL_ERR_OUTPUT_SIZE. */
TESSEL_API int DecodeMpeg4Ex(int handle, const unsigned char* bitstream, unsigned char* output, uint32_t length,
                             bool noOutput, int height, int width);

/* Decodes one frame into output at the stream's current picture size (rows of
   width * 3 bytes, no header). Returns the bytes of bitstream the codec used or
   its negative error; 0 for an unknown handle or a decoder without codec. */
TESSEL_API int DecodeMpeg4(int handle, const unsigned char* bitstream, unsigned char* output, uint32_t length,
                           bool noOutput);

/* Releases the decoder of the handle and returns the number still alive. An
   unknown handle (-1 included) releases nothing and returns that number too. */
TESSEL_API int DeleteXvidDecoder(int handle);

#ifdef __cplusplus
}
#endif
