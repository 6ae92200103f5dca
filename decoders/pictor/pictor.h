/* PICTOR: decodes one baseline or progressive JPEG picture held in memory
 * into a bitmap that the caller owns. Plain C so that any program can load
 * the library; nothing of the decoder's internals is visible here. */
#ifndef PICTOR_H
#define PICTOR_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(PICTOR_BUILDING_LIBRARY)
#define PICTOR_EXPORT __attribute__((visibility("default")))
#else
#define PICTOR_EXPORT
#endif

/* A decoded picture: rows top-down, `stride` bytes apart (a multiple of 4).
 * 24 bits per pixel: B, G, R. 32 bits per pixel: B, G, R, K (four-component
 * pictures). Every byte of `pixels` is written: parts of the picture that the
 * data did not reach, and the padding at the end of each row, are zero. */
typedef struct PictorBitmap {
    int width;
    int height;
    int bitsPerPixel;
    int stride;
    /* 1 when the picture's data was damaged or ended early; the caller
     * decides whether to show such a picture. */
    int damaged;
    unsigned char* pixels;
} PictorBitmap;

/* The largest picture the library will produce, in bytes of pixels of
 * LoadJPG's bitmap (stride x height). Larger pictures are refused. */
#define PICTOR_MAX_OUTPUT_BYTES 6291456

/* Decodes the JPEG picture at data (a bare JPEG, or a whole recorder picture
 * record that starts with the SOI marker) into a new bitmap. deviceContext is
 * kept for the calling convention of the recorder software and not used.
 * Returns 0 when the picture cannot be decoded. Safe to call from several
 * threads at once: every call decodes into its own bitmap. */
PICTOR_EXPORT PictorBitmap* LoadJPG(void* deviceContext, const void* data, int length);

/* Takes a decoded picture row by row, for a caller that puts each row
 * where it is shown while the row is still in the cache. Pixels are 32 bits:
 * B, G, R and 255, the 0xFFRRGGBB word of screens on little-endian
 * processors, with the B, G and R that LoadJPG gives. */
typedef struct PictorRowSink {
    void* context;
    /* The picture's size, before any row. */
    void (*begin)(void* context, int width, int height);
    /* Non-zero for the rows the caller takes; the others are not made. */
    int (*wants)(void* context, int row);
    /* Row `row` of `width` pixels, valid during the call only. */
    void (*take)(void* context, int row, const unsigned char* pixels);
} PictorRowSink;

/* Decodes as LoadJPG does, the rows going to the sink instead of a bitmap.
 * Returns how many rows from the top the data reached (LoadJPG leaves the
 * rows below them black, and never hands them over here), or -1 when LoadJPG
 * would give no bitmap: begin is then not called. In the rows handed over,
 * the parts the data did not reach are black, as in LoadJPG's bitmap.
 * Progressive pictures may hand a row over more than once; the last one
 * holds. */
PICTOR_EXPORT int PictorDecodeRows(const void* data, int length, const PictorRowSink* sink);

/* Non-zero when PICTOR decodes with its vector routines: the processor has
 * AVX2, and PICTOR_FORCE_PLAIN=1 in the environment does not force the plain
 * ones. A caller with vector routines of its own can follow the same choice,
 * so that one switch turns them all off. */
PICTOR_EXPORT int PictorVectorRoutines(void);

/* Releases a bitmap returned by LoadJPG; a null pointer is ignored. */
PICTOR_EXPORT void PictorReleaseBitmap(PictorBitmap* bitmap);

#ifdef __cplusplus
}
#endif

#endif
