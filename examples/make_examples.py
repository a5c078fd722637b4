#!/usr/bin/env python3
"""Writes the sample data files of this folder. Run from anywhere; the output is committed.

All values are whole numbers, so the files read the same whatever decimal separator the
user's regional settings name. daily_weather.txt and co2_weekly.txt have day.month.year dates
(see README.md).
"""
import datetime
import math
import pathlib
import random
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent


def daily_weather(rng):
    """Two years of a temperature-like series (annual and weekly cycles plus noise) and a
    consumption-like series with a strong working-week rhythm."""
    lines = ["DATE\tTemperature\tConsumption"]
    start = datetime.date(2022, 1, 1)
    for day in range(730):
        date = start + datetime.timedelta(days=day)
        season = math.cos(2 * math.pi * (day - 15) / 365.25)
        week = math.sin(2 * math.pi * day / 7)
        temperature = 6 - 14 * season + 1.5 * week + rng.gauss(0, 2.5)
        weekend = 1 if date.weekday() >= 5 else 0
        consumption = 300 + 80 * season - 60 * weekend + rng.gauss(0, 12)
        lines.append(f"{date:%d.%m.%Y}\t{round(temperature)}\t{round(consumption)}")
    return lines


def nino3_like(rng):
    """134 years of a monthly sea-surface temperature anomaly shaped like the Nino3 index,
    1871 to 2004, in hundredths of a degree: El Nino oscillations of 3 to 6 years whose
    strength waxes and wanes over the decades (strong before 1920 and after 1960), two great
    events in 1982/83 and 1997/98, each followed by a cool year, and red noise. For the band
    of periods: the 2-8 year variance, its reconstruction and its ridge."""
    lines = ["Month\tSSTx100"]
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    noise = 0.0
    for month in range(134 * 12):
        year = 1871 + (month + 0.5) / 12
        strength = 0.6 + 0.4 * math.cos(2 * math.pi * (year - 1895) / 85)
        enso = sum(a * math.sin(2 * math.pi * year / p + phase)
                   for a, p, phase in zip((0.55, 0.45, 0.35), (3.1, 4.3, 5.7), phases))
        events = 0.0
        for centre, size in ((1982.95, 2.45), (1997.95, 4.25)):
            events += size * math.exp(-((year - centre) / 0.45) ** 2)
            events -= 0.35 * size * math.exp(-((year - centre - 1.1) / 0.5) ** 2)
        noise = 0.7 * noise + math.sqrt(1 - 0.49) * rng.gauss(0, 0.35)
        lines.append(f"{month + 1}\t{round(100 * (strength * enso + events + noise))}")
    return lines


def co2_weekly(rng):
    """A weekly record shaped like the Mauna Loa CO2 series, 1958 to 2001: a rising trend, an
    annual cycle and a little noise, in hundredths of a ppm, with 59 gaps written NaN (most in
    runs: 1958-59, 1963-65, 1967, 1984) for the padding, detrending and gap choices."""
    lines = ["DATE\tCO2x100"]
    start = datetime.date(1958, 3, 29)
    weeks = 2285
    gaps = set()
    for first, run in ((30, 8), (290, 6), (300, 4), (340, 7), (470, 9), (1355, 10)):
        gaps.update(range(first, first + run))
    while len(gaps) < 59:
        gaps.add(rng.randrange(weeks))
    for week in range(weeks):
        date = start + datetime.timedelta(weeks=week)
        t = week * 7 / 365.25
        season = 3.0 * math.sin(2 * math.pi * (t - 0.05)) + 0.8 * math.sin(4 * math.pi * t)
        ppm = 315.7 + 0.75 * t + 0.0125 * t * t + season + rng.gauss(0, 0.3)
        value = "NaN" if week in gaps else str(round(100 * ppm))
        lines.append(f"{date:%d.%m.%Y}\t{value}")
    return lines


def signals(rng):
    """Three 2048-sample test signals: a chirp, a tone that changes its period halfway, and
    a wave packet in noise."""
    n = 2048
    lines = ["N\tChirp\tTwoTones\tBurst"]
    for i in range(n):
        t = i / n
        chirp = math.sin(2 * math.pi * (n / 200) * (t + 4.5 * t * t))
        period = 64 if i < n // 2 else 16
        tone = math.sin(2 * math.pi * i / period)
        packet = math.exp(-((i - n / 2) / 120) ** 2) * math.sin(2 * math.pi * i / 32)
        burst = packet + rng.gauss(0, 0.3)
        lines.append(f"{i + 1}\t{round(1000 * chirp)}\t{round(1000 * tone)}\t{round(1000 * burst)}")
    return lines


def texture_png():
    """A 256 x 256 grey picture for the 2-D mode: stripes of two periods and directions, a
    ring and a bright square with sharp edges, written as an 8-bit grey PNG."""
    size = 256
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            v = 100 + 40 * math.sin(2 * math.pi * x / (24 if y < 128 else 9))
            v += 30 * math.sin(2 * math.pi * (x + y) / 40)
            r = math.hypot(x - 180, y - 80)
            v += 60 * math.exp(-((r - 40) / 6) ** 2)
            if 40 <= x < 100 and 150 <= y < 210:
                v += 70
            row.append(max(0, min(255, round(v))))
        rows.append(b"\0" + bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main():
    rng = random.Random(1)
    for name, lines in (("daily_weather.txt", daily_weather(rng)),
                        ("signals.txt", signals(rng)),
                        ("co2_weekly.txt", co2_weekly(rng))):
        (HERE / name).write_text("\n".join(lines) + "\n", encoding="ascii")
    (HERE / "texture.png").write_bytes(texture_png())
    # A generator of its own, so that the files above stay as they were.
    (HERE / "nino3_like.txt").write_text("\n".join(nino3_like(random.Random(1997))) + "\n",
                                         encoding="ascii")


if __name__ == "__main__":
    main()
