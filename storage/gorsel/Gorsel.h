/* GORSEL: the library that lists the recordings and alarms of a 5802-family
 * disk. It reads the drive itself, by drive number, and fills two buffers that
 * the caller owns.
 *
 * How it finds them. Sector 0 of the disk carries the 5802 signature
 * (03 12 11 11) and nothing more that the library reads. A stream header is
 * a 512-byte sector with the marker 0x22222314 at byte 144; it is intact when
 * its time (time of day at 128, date at 132) is a valid one. The chain
 * begins at the first intact header from sector 1 on, within the first
 * 65,536 sectors; from there the walk follows the next-header sectors (u32 at
 * 168) while each names an intact header whose position number (u32 at 152)
 * counts on by one. Where the chain breaks (a link of 0, outside the disk, or
 * to a sector that is no intact header) the walk goes on with the next intact
 * header along the disk after the furthest one taken, within 8,192 sectors,
 * more than one header's parts fill: headers lost in between leave their
 * position numbers out. A link to an intact header that does not count on
 * starts another recording, unless the header that does lies next along the
 * disk: the link then passed over it, and the walk takes that one. Until the
 * walk first goes on along the disk its links may lead anywhere on the disk;
 * a loop they run into ends them at the first header met again, and the walk
 * goes on along the disk. From then on only links past the furthest header
 * taken are followed, so no header is taken twice. Loops are found without
 * remembering the headers passed; one that closes only after more than a
 * third of the walk's limit may run the walk to the limit instead.
 *
 * A recording is a run of headers whose position numbers count on (by one
 * from a link; past lost headers, by no more than the sectors between could
 * hold) and whose times never go back and never jump ahead by more than a
 * minute; a header that breaks either rule starts a new recording. The walk
 * ends when neither a link nor the disk gives a next header, or after
 * 4,194,304 headers.
 *
 * Alarms. Byte 136 of a stream header is the alarm event (0 none, 1 "Sensor",
 * 2 "V-Loss", 3 "Motion") and byte 137 the channel it concerns (1 to 16). An
 * alarm is a run of consecutive headers of one recording that carry the same
 * event for the same channel; it gives one alarm record from its first to its
 * last header. A header with an event but a channel outside 1 to 16 carries no
 * alarm. A recording that holds an alarm has the type flag 0 ("Alarm /
 * Motion"), any other recording 1.
 *
 * Rows (184 bytes each): last and first header sector at 0 and 4, last and
 * first position number at 8 and 12, the number of positions at 16, end and
 * start time (year - 2000, month, day, -, hour, minute, second, -) at 28 and
 * 36, the sector offset of the first picture from the first header at 50
 * (i16), the duration in milliseconds at 172, the type flag at 176 and the
 * channel mask (bit n - 1 for channel n) at 180; other bytes are 0.
 * Alarm records (40 bytes each): the alarm's last and first header sector,
 * last and first position number and number of positions at 0 to 16, the time
 * of its last header at 20, of its first header at 28, the channel mask at 36,
 * the channel at 38 and the event at 39.
 *
 * GetQuillonListFrom5802(drive, rows, rowBytes, alarms, alarmBytes, layout,
 * options): *rowBytes and *alarmBytes give the room of the two buffers and
 * receive the bytes delivered (whole rows and records in disk order; the
 * library keeps no more than fits, counts the rest and names their number in
 * a trace line). layout must be 1 (the layouts above) and options 0. The
 * result is 1 on success, also for a disk without recordings; 0 when the
 * drive cannot be read or holds no 5802 disk (both byte counts 0); -1 for a
 * bad argument.
 *
 * GetQuillonListFrom5802WithProgress: the same call with a report of the
 * walk's progress. After every 16,384 headers it calls progress(context,
 * sector, diskSectors) with the sector of the header taken last and the size
 * of the disk in sectors; a result of 0 stops the walk, and the call then
 * returns -2 with both byte counts 0. progress may be null.
 */
#ifndef QUILLON_GORSEL_H
#define QUILLON_GORSEL_H

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*QuillonListProgress)(void* context, unsigned int sector, unsigned int diskSectors);

__attribute__((visibility("default"))) int GetQuillonListFrom5802(int drive, void* rows, unsigned int* rowBytes,
                                                                  void* alarms, unsigned int* alarmBytes,
                                                                  int layout, int options);

__attribute__((visibility("default"))) int GetQuillonListFrom5802WithProgress(
    int drive, void* rows, unsigned int* rowBytes, void* alarms, unsigned int* alarmBytes, int layout, int options,
    QuillonListProgress progress, void* context);

#ifdef __cplusplus
}
#endif

#endif
