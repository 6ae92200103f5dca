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

/* The largest picture the library will produce, in bytes of pixels
 * (stride x height). Larger pictures are refused. */
#define PICTOR_MAX_OUTPUT_BYTES 6291456

/* Decodes the JPEG picture at data (a bare JPEG, or a whole recorder picture
 * record that starts with the SOI marker) into a new bitmap. deviceContext is
 * kept for the calling convention of the recorder software and not used.
 * Returns 0 when the picture cannot be decoded. Safe to call from several
 * threads at once: every call decodes into its own bitmap. */
PICTOR_EXPORT PictorBitmap* LoadJPG(void* deviceContext, const void* data, int length);

/* Releases a bitmap returned by LoadJPG; a null pointer is ignored. */
PICTOR_EXPORT void PictorReleaseBitmap(PictorBitmap* bitmap);

#ifdef __cplusplus
}
#endif

#endif
