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

/* The largest picture Tessel decodes: the recorders' largest, 720 x 576. The
   codec makes its buffers for whatever picture size a sequence header (a
   video object layer header) announces, up to 8191 x 8191, and then spends
   seconds and hundreds of megabytes on every frame; so the bitstream of each
   call is read for such headers before the codec sees it, and a call whose
   headers announce a wider or taller picture than this, or a size that
   cannot be read, is refused with TESSEL_ERR_LAYER_SIZE. DecodeMpeg4 thus
   never writes more than TESSEL_MAX_WIDTH * TESSEL_MAX_HEIGHT * 3 bytes. */
#define TESSEL_MAX_WIDTH 720
#define TESSEL_MAX_HEIGHT 576

/* The bitstream holds a sequence header that announces a picture size the
   call does not take: above TESSEL_MAX_WIDTH x TESSEL_MAX_HEIGHT, for
   DecodeMpeg4Ex another than the width and height it is given, or a size
   that cannot be read. Nothing was decoded; the decoder is as it was. */
#define TESSEL_ERR_LAYER_SIZE (-102)

/* A new handle (1 for the first of the process; handles are never reused). */
TESSEL_API int GetXvidDecoder(void);

/* Writes the bitmap file header for width x height at output, then decodes the
   frame behind it. The output must hold 54 + width * height * 3 bytes; the
   picture is written only when the stream's current picture size is exactly
   width x height, and a sequence header that announces another size never
   reaches the codec. Returns what DecodeMpeg4 returns, TESSEL_ERR_OUTPUT_SIZE
   or TESSEL_ERR_LAYER_SIZE. */
TESSEL_API int DecodeMpeg4Ex(int handle, const unsigned char* bitstream, unsigned char* output, uint32_t length,
                             bool noOutput, int height, int width);

/* Decodes one frame into output at the stream's current picture size (rows of
   width * 3 bytes, no header), which is never above TESSEL_MAX_WIDTH x
   TESSEL_MAX_HEIGHT: an output of TESSEL_MAX_WIDTH * TESSEL_MAX_HEIGHT * 3
   bytes takes any picture. Returns the bytes of bitstream the codec used or
   its negative error, TESSEL_ERR_INPUT or TESSEL_ERR_LAYER_SIZE; 0 for an
   unknown handle or a decoder without codec. */
TESSEL_API int DecodeMpeg4(int handle, const unsigned char* bitstream, unsigned char* output, uint32_t length,
                           bool noOutput);

/* Releases the decoder of the handle and returns the number still alive. An
   unknown handle (-1 included) releases nothing and returns that number too. */
TESSEL_API int DeleteXvidDecoder(int handle);

#ifdef __cplusplus
}
#endif
