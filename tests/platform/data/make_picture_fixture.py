#!/usr/bin/env python3
"""Writes picture.rtf: a 4 x 3 PNG in the form word processors store pictures
({\*\shppict{\pict\pngblip ...}} with a {\nonshppict ...} metafile fallback),
followed by an EMF picture that readers without EMF must pass over.
Run from this folder: python3 make_picture_fixture.py"""
import struct
import zlib


def png(width, height, rgb):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def hexlines(data):
    h = data.hex()
    return "\n".join(h[i:i + 64] for i in range(0, len(h), 64))


pic = png(4, 3, (200, 30, 40))
rtf = ("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
       "\\pard\\f0\\fs20 Logo:{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}"
       "\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0"
       "\\picw4\\pich3\\picwgoal60\\pichgoal45\\pngblip\\bliptag-1\n" + hexlines(pic) + "}}"
       "{\\nonshppict{\\pict\\picw4\\pich3\\picwgoal60\\pichgoal45\\wmetafile8\n"
       "010009000003220000000000\n}}"
       " end\\par\n"
       "{\\pict\\emfblip\\picw10\\pich10 0100000084000000ffff}after emf"
       "{\\pict\\pngblip\\bin6 \x00}{\\\\x}tail\\par\n}\n")
with open("picture.rtf", "w", encoding="latin-1", newline="\n") as f:
    f.write(rtf)
