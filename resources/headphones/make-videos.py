#!/usr/bin/env python3
"""Writes the headphone videos ("<resource>.mp4") into this folder from the posters beside them: a short
loop in which the headset turns a little away and back while a soft band of light sweeps across it.
Each frame is the poster drawn at 96 x 96 by ImageMagick's `convert` and kept as a PNG with its
transparency; this script puts the frames into an MP4 file itself (one video track of PNG samples, which
GStreamer's MP4 demuxer and PNG decoder play). Run once after make-posters.py; the files are committed and
compiled in as ":/Headphones/<resource>.mp4".
"""
import math
import struct
import subprocess
import tempfile
from pathlib import Path

SIDE = 96
FRAMES = 30
FPS = 10


def box(kind, *payload):
    body = b"".join(payload)
    return struct.pack(">I4s", 8 + len(body), kind) + body


def full_box(kind, version, flags, *payload):
    return box(kind, struct.pack(">I", (version << 24) | flags), *payload)


MATRIX = struct.pack(">9I", 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000)


def movie(samples, offset):
    """The movie box of one track of `samples` PNG frames whose data starts at `offset` in the file."""
    duration_ms = len(samples) * 1000 // FPS
    mvhd = full_box(b"mvhd", 0, 0, struct.pack(">IIIIIH10x", 0, 0, 1000, duration_ms, 0x10000, 0x100), MATRIX,
                    bytes(24), struct.pack(">I", 2))
    tkhd = full_box(b"tkhd", 0, 3, struct.pack(">IIIII8xhhH2x", 0, 0, 1, 0, duration_ms, 0, 0, 0), MATRIX,
                    struct.pack(">II", SIDE << 16, SIDE << 16))
    mdhd = full_box(b"mdhd", 0, 0, struct.pack(">IIIIHH", 0, 0, FPS, len(samples), 0x55C4, 0))
    hdlr = full_box(b"hdlr", 0, 0, struct.pack(">I4s12x", 0, b"vide"), b"Headphones\0")
    vmhd = full_box(b"vmhd", 0, 1, bytes(8))
    dinf = box(b"dinf", full_box(b"dref", 0, 0, struct.pack(">I", 1), full_box(b"url ", 0, 1)))
    entry = box(b"png ", bytes(6), struct.pack(">H", 1), bytes(16), struct.pack(">HHIIIH", SIDE, SIDE, 0x480000,
                0x480000, 0, 1), bytes(32), struct.pack(">Hh", 32, -1))
    stbl = box(b"stbl",
               full_box(b"stsd", 0, 0, struct.pack(">I", 1), entry),
               full_box(b"stts", 0, 0, struct.pack(">III", 1, len(samples), 1)),
               full_box(b"stsc", 0, 0, struct.pack(">IIII", 1, 1, len(samples), 1)),
               full_box(b"stsz", 0, 0, struct.pack(">II", 0, len(samples)),
                        b"".join(struct.pack(">I", len(s)) for s in samples)),
               full_box(b"stco", 0, 0, struct.pack(">II", 1, offset)))
    mdia = box(b"mdia", mdhd, hdlr, box(b"minf", vmhd, dinf, stbl))
    return box(b"moov", mvhd, box(b"trak", tkhd, mdia))


def mp4(samples):
    ftyp = box(b"ftyp", b"isom", struct.pack(">I", 512), b"isomiso2mp41")
    # The sample offset does not change the movie box's size, so one trial gives it.
    offset = len(ftyp) + len(movie(samples, 0)) + 8
    return ftyp + movie(samples, offset) + box(b"mdat", *samples)


def frame(poster, index, folder):
    phase = index / FRAMES
    turn = 1 - 0.08 * (1 - math.cos(2 * math.pi * phase)) / 2
    band = -SIDE + 3 * SIDE * phase
    out = folder / f"{index:03}.png"
    subprocess.run([
        "convert", str(poster), "-resize", f"{SIDE}x{SIDE}",
        "-virtual-pixel", "transparent", "-distort", "SRT", f"{SIDE / 2},{SIDE / 2} {turn:.4f},1 0",
        "(", "-size", f"{SIDE}x{SIDE}", "xc:none", "-fill", "rgba(255,255,255,0.5)", "-draw",
        f"polygon {band:.1f},0 {band + 21:.1f},0 {band - 9:.1f},{SIDE} {band - 30:.1f},{SIDE}", "-blur", "0x5", ")",
        "-compose", "ATop", "-composite",
        # Qt's video frame hands the decoded colours on as premultiplied by their opacity, so they are
        # stored that way (which also clears the colour of every transparent pixel).
        "-channel", "RGB", "-fx", "u*u.a", "+channel", "-strip", f"png32:{out}",
    ], check=True)
    return out.read_bytes()


def main():
    folder = Path(__file__).parent
    for poster in sorted(folder.glob("*-poster.png")):
        name = poster.name[: -len("-poster.png")]
        with tempfile.TemporaryDirectory() as scratch:
            samples = [frame(poster, i, Path(scratch)) for i in range(FRAMES)]
        (folder / f"{name}.mp4").write_bytes(mp4(samples))


if __name__ == "__main__":
    main()
