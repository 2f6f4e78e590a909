/* The C interface between the LAN program and its codec plug-ins.
 *
 * A plug-in is a shared library loaded from the program's own folder for one call: the
 * program loads it, looks up one export by its plain name, calls it once and releases it.
 * Nothing of C++ crosses the boundary: lists go out through a sink of 2-byte items and come
 * in as a read-only span of them, so the program and the plug-in never free each other's
 * memory. Every export answers one byte (its meaning is the export's own, below); it catches
 * everything, shows and logs nothing, and keeps no state between calls.
 *
 * Stitch items are the layout's 2-byte records: [dx, dy] a stitch (each -121..121, y
 * upwards, 0.1 mm), [0x82, 0] then [dx, dy] a jump, [0x81, B] then [G, R] a colour change,
 * [0x80, 0] the end.
 *
 * Every plug-in also exports zvPluginAbi(); a library that answers another number than
 * ZV_PLUGIN_ABI is treated as one without the export asked for. */
#ifndef ZV_PLUGIN_H
#define ZV_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZV_PLUGIN_ABI 1u

#if defined(__GNUC__)
#define ZV_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define ZV_PLUGIN_EXPORT
#endif

/* Receives the items a reader produces, in order. append answers 0 when the item could not be
 * kept (out of memory); the reader then stops and answers its failure byte. */
typedef struct ZvStitchSink {
  void* ctx;
  int (*append)(void* ctx, uint8_t b0, uint8_t b1);
} ZvStitchSink;

/* count items: 2 * count bytes, b0 then b1 of each item. */
typedef struct ZvStitchSpan {
  const uint8_t* bytes;
  size_t count;
} ZvStitchSpan;

/* One colour block of an EPL design (its [0x81, ...] record in the list). */
typedef struct ZvEplColorBlock {
  int32_t colorRef;    /* R in the low byte, then G, then B, top byte 0 */
  int32_t recordIndex; /* index of the block's [0x81, B] item in the list, from 0 */
  int32_t recordCount;
  uint8_t reserved[12];
} ZvEplColorBlock;

/* Library file names, one spelling each, beside the program. */
#define ZV_LIBRARY_ZVTAP "zvTap.so"
#define ZV_LIBRARY_PTNCODEC "ptncodec.so"
#define ZV_LIBRARY_EMFCODEC "emfcodec.so"
#define ZV_LIBRARY_TAJIMADST "tajimaDst.so"
#define ZV_LIBRARY_MELCO "melco.so"
#define ZV_LIBRARY_ZORVOEMB "zorvoEmb.so"

/* The size of the 33 one-bit 56 x 56 images an EPL design carries (33 x 504 bytes). */
#define ZV_EPL_IMAGE_BYTES 16632u

typedef uint32_t (*ZvPluginAbiFn)(void);

/* zvTap. readZorvoTap: 1 the file was opened and read, 0 it could not be opened (or read).
 * writeZorvoTap: 1 the file was written whole, 0 it was not (the old file is left as it was). */
typedef uint8_t (*ZvReadZorvoTapFn)(ZvStitchSink* out, const char* path);
typedef uint8_t (*ZvWriteZorvoTapFn)(const ZvStitchSpan* in, const char* path);

/* ptncodec: one pattern or one lettering character out of a bank file.
 * Results: 0 read, 1 the file could not be opened (or read) or the sink refused an item, 2 no
 * such pattern, font, character or variant (also an empty file or a bank of the other kind),
 * 3 the bank is damaged (a table entry, offset or record run outside the file, or a run without
 * its end record). On 2 and 3 nothing is appended; when the sink refuses an item, the items it
 * kept before it stay appended. The output record is touched only on 0.
 * readPattern fills info10[0..7] (records, colour changes, width, height, max x, max y, min x,
 * min y) and leaves info10[8..9] as they are. */
typedef struct ZvCharacterMetrics {
  int32_t spacing;
  int32_t top;
  int32_t bottom;
  int32_t width;
  int32_t variant; /* set by the caller: 0, 1 or 2 */
} ZvCharacterMetrics;

typedef uint8_t (*ZvReadPatternFn)(ZvStitchSink* out, const char* path, int32_t patternIndex,
                                   int32_t info10[10]);
typedef uint8_t (*ZvReadCharacterFn)(ZvStitchSink* out, const char* path, int32_t characterIndex,
                                     ZvCharacterMetrics* metrics, int32_t fontIndex);

/* emfcodec: outline files and outline fonts. A glyph is a header and, unless it has none, an
 * element list; points are glyph units (y upwards), x then y. */
typedef struct ZvOutlineHeader {
  uint16_t kind; /* FontKind in an outline font */
  uint16_t code;
  int16_t third;
  uint16_t elementCount;
  double left;
  double bottom;
  double right;
  double top;
  double originX;
  double originY;
} ZvOutlineHeader;

/* Receives glyphs in order: header() starts a glyph; elements() says it has an element list
 * (a glyph without that call has none, which is not the same as an empty list); element()
 * adds one element to it, with pointCount points at xy (2 * pointCount doubles, NULL when 0).
 * A callback answers 0 when it could not keep what it was given; the reader then stops and
 * answers its failure result. */
typedef struct ZvOutlineSink {
  void* ctx;
  int (*header)(void* ctx, const ZvOutlineHeader* header);
  int (*elements)(void* ctx);
  int (*element)(void* ctx, uint16_t code, uint16_t second, const double* xy, uint32_t pointCount);
} ZvOutlineSink;

/* One element and one glyph as the writer takes them (read-only, owned by the caller). */
typedef struct ZvOutlineElementIn {
  uint16_t code;
  uint16_t second;
  uint32_t pointCount; /* must be the code's point count */
  const double* xy;    /* 2 * pointCount doubles */
} ZvOutlineElementIn;

typedef struct ZvOutlineGlyphIn {
  ZvOutlineHeader header;
  const ZvOutlineElementIn* elements; /* NULL with elementCount 0: no element list */
  uint32_t elementCount;
} ZvOutlineGlyphIn;

typedef struct ZvOutlineGlyphSpan {
  const ZvOutlineGlyphIn* glyphs;
  size_t count;
} ZvOutlineGlyphSpan;

/* readZorvoEmfFont: 0 glyph read; 1 file not opened (also a missing argument, a compact flag
 * other than 0 or 1, or a sink that refused what it was given); 2 no record of that code and
 * kind (the sink still gets the last sound header read, without an element list, unless no
 * whole sound header was read); 3 the record of that code and kind has a damaged header (a
 * value that is not finite; the sink gets nothing). compact: 1 the compact form, 0 the full
 * form. headerValue receives the font's header value (its slant) whenever the file holds one.
 * readZorvoEmfFile: 1 file opened, 0 not (or the sink refused something); out2[0] the glyphs
 * given to the sink whole, out2[1] the header value. writeZorvoEmfFile: 1 the file was written
 * whole, 0 it was not (also for a value the format cannot hold: a double that is not finite,
 * a point whose 1/100000 units leave int32, an element without its code's points; the old
 * file is left as it was); the low 16 bits of header are the record count, the high 16 bits
 * the header value. */
typedef uint8_t (*ZvReadZorvoEmfFontFn)(ZvOutlineSink* out, const char* path, uint16_t code,
                                        uint16_t kind, int16_t* headerValue, int32_t compact);
typedef uint8_t (*ZvReadZorvoEmfFileFn)(ZvOutlineSink* out, const char* path, int16_t out2[2]);
typedef uint8_t (*ZvWriteZorvoEmfFileFn)(const ZvOutlineGlyphSpan* in, const char* path, int32_t header);

/* Outside plug-ins (not part of the system, not shipped). Readers: not 0 is success.
 * info10 is the 10-value pattern information (records, colour changes, width, height, max x,
 * max y, min x, min y, end x, end y). */
typedef uint8_t (*ZvReadTajimaDstFn)(ZvStitchSink* out, const char* path);
typedef uint8_t (*ZvWriteTajimaDstFn)(const ZvStitchSpan* in, const char* path);
typedef uint8_t (*ZvReadMelcoDataFn)(ZvStitchSink* out, const char* path);
typedef uint8_t (*ZvReadZorvoEplFileFn)(ZvStitchSink* out, int32_t info10[10], uint8_t* images,
                                        const char* path, int32_t flag);
typedef uint8_t (*ZvWriteZorvoEplFileFn)(const ZvStitchSpan* in, const int32_t info10[10],
                                         const uint8_t* images, const ZvEplColorBlock* blocks,
                                         uint32_t blockCount, const char* path, int32_t flag);

#ifdef __cplusplus
}
#endif

#endif
