#!/usr/bin/env python3
"""zbctl decode --capture --format jsonl / csv, read back with Python's json and csv modules.

Builds a capture of messages with random field values (the layouts written out here on their
own, not taken from the program), cut into reads of random sizes, with noise, unknown types and
bad checksums among them; then checks every JSON object and every CSV row against the values
put into the bytes, and each reception time against the read that completed the message.

    formats_check.py ZBCTL WORK_FOLDER
"""
import csv
import datetime
import io
import json
import random
import subprocess
import sys

START = datetime.datetime(2026, 5, 9, 14, 3, 7, 123000,
                          tzinfo=datetime.timezone(datetime.timedelta(hours=2)))

# Per type: its length and its named fields as (key, first byte, width), positions from 1.
HEAD = [("start_byte", 1, 1), ("type", 2, 1)]
DECODER = [("decoder", 3, 1)]
CLOCK = [("year", 4, 1), ("month", 5, 1), ("day", 6, 1), ("hour", 7, 1), ("minute", 8, 1),
         ("second", 9, 1), ("progressive", 10, 4)]
PASSING = CLOCK + [("transponder", 14, 4), ("passing_time", 18, 4), ("redundancies", 22, 2),
                   ("battery", 24, 1)]
LAYOUTS = {
    80: (32, HEAD + PASSING, "passing"),
    84: (32, HEAD + PASSING, "passing"),
    90: (32, HEAD + DECODER + PASSING + [("speed", 25, 2)], "passing"),
    81: (27, HEAD + DECODER + CLOCK + [
        ("dist", 14, 1), ("humidity", 15, 1), ("temperature_sign", 16, 1), ("temperature", 17, 1),
        ("battery", 18, 1), ("internal_temperature_sign", 19, 1),
        ("internal_temperature", 20, 1), ("seg_ant", 21, 1)], "reading"),
    83: (13, HEAD + DECODER + [("transponder", 4, 4)], "reading"),
    131: (10, HEAD + DECODER + [("executed", 4, 1)], "answer to command 03"),
    255: (12, HEAD + DECODER + [("refused_type", 4, 1), ("error_code", 5, 1),
                                ("error_parameter", 6, 1)], "error report"),
}
ROW_TYPES = {80, 81, 83, 84, 90}


def message(rng, kind):
    """A message of the type with random bytes (unnamed ones too) and the values they spell."""
    length, fields, name = LAYOUTS[kind]
    while True:
        body = bytearray(rng.randrange(256) for _ in range(length - 6))
        body[1] = kind
        total = sum(body)
        sound = rng.random() > 0.1
        checksum = total if sound else (total + 1 + rng.randrange(1000)) % 2**32
        data = bytes(body) + checksum.to_bytes(4, "big") + b"\r\n"
        if data.find(b"\r\n") == length - 2:  # no line end inside: one piece
            break
    values = {key: int.from_bytes(data[first - 1:first - 1 + width], "big")
              for key, first, width in fields}
    values.update(name=name, checksum=checksum, checksum_ok=sound)
    return data, values


def build(rng, count):
    """The stream, and the messages the console decodes from it with their last byte's offset."""
    stream, expected = bytearray(), []
    kinds = list(LAYOUTS)
    for _ in range(count):
        if rng.random() < 0.05:  # a piece of an unknown type, dropped whole
            stream += bytes([0, 180, 1, 7]) + b"\r\n"
        data, values = message(rng, rng.choice(kinds))
        stream += data
        expected.append((values, len(stream) - 1))
    return bytes(stream), expected


def write_capture(path, stream, rng):
    """Reads of 1 to 80 bytes, 0 to 3 ms apart; returns the offset in ms of each byte's read."""
    at_us, offsets = 0, []
    with open(path, "w", encoding="ascii") as out:
        out.write("zb-capture 1\nstart 2026-05-09T14:03:07.123+02:00\ndevice /dev/ttyUSB0\n"
                  "settings 9600,n,8,1\ntick 1000\n")
        i = 0
        while i < len(stream):
            piece = stream[i:i + rng.randint(1, 80)]
            at_us += rng.randrange(3000)
            out.write(f"{at_us} in {piece.hex(' ').upper()}\n")
            offsets += [at_us // 1000] * len(piece)
            i += len(piece)
    return offsets


def fail(why):
    print("formats_check: " + why, file=sys.stderr)
    sys.exit(1)


def run(zbctl, capture, fmt):
    done = subprocess.run([zbctl, "decode", "--capture", capture, "--format", fmt],
                          capture_output=True, text=True, encoding="utf-8", check=False)
    if done.returncode != 0:
        fail(f"decode --format {fmt}: status {done.returncode}: {done.stderr}")
    return done.stdout


def main():
    zbctl, work = sys.argv[1], sys.argv[2]
    rng = random.Random(12)
    stream, expected = build(rng, 400)
    capture = work + "/formats_check.cap"
    offsets = write_capture(capture, stream, rng)

    objects = [json.loads(line) for line in run(zbctl, capture, "jsonl").splitlines()]
    if len(objects) != len(expected):
        fail(f"{len(objects)} JSON objects for {len(expected)} messages")
    for number, (got, (values, last)) in enumerate(zip(objects, expected)):
        received = datetime.datetime.fromisoformat(got.pop("received"))
        if received != START + datetime.timedelta(milliseconds=offsets[last]):
            fail(f"object {number}: received {received}, read at +{offsets[last]} ms")
        if got != values:
            fail(f"object {number}: {got}\n  bytes spell {values}")

    rows = list(csv.DictReader(io.StringIO(run(zbctl, capture, "csv"), newline="")))
    passings = [values for values, _ in expected if values["type"] in ROW_TYPES]
    if len(rows) != len(passings):
        fail(f"{len(rows)} CSV rows for {len(passings)} passings and readings")
    for number, (row, values) in enumerate(zip(rows, passings)):
        for column, cell in row.items():
            if column == "received":
                continue
            want = values.get(column)
            want = "" if want is None else str(want).lower() if isinstance(want, bool) else str(want)
            if cell != want:
                fail(f"row {number}, column {column}: {cell!r}, bytes spell {want!r}")
    print(f"formats_check: {len(objects)} JSON objects and {len(rows)} CSV rows match their bytes")


main()
