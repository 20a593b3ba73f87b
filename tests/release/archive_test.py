#!/usr/bin/env python3
"""Checks a release archive against the dist/ folder it was written into.

  archive_test.py DIST EPOCH

DIST holds VeskPortMapper.exe, SHA256SUMS, BUILDINFO and exactly one VeskPortMapper-*.zip;
EPOCH is the commit's time. The archive's bytes are read here field by field, not through a
zip library: the four entries in name order under plain ASCII names, each dated EPOCH (UTC, as
a zip time: whole even seconds), made on MS-DOS with the archive attribute only, deflated,
with no flag (no UTF-8 name flag, no data descriptor), no extra field and no comment; the
archive under 1 MiB. Its contents: the exe equal to dist's, a SHA256SUMS whose one line is
dist's line for the exe and matches the exe, BUILDINFO equal to dist's, the guide page; and
dist/SHA256SUMS names the archive with its sum. Exit code 1 on any failure.
"""
import glob
import hashlib
import os
import struct
import sys
import time
import zlib

NAMES = ["BUILDINFO", "SHA256SUMS", "VeskPortMapper-guide.html", "VeskPortMapper.exe"]
BUDGET = 1 << 20
failures = []


def check(ok, what):
    print(("  ok       " if ok else "  FAILED   ") + what)
    if not ok:
        failures.append(what)


def dos_time(epoch):
    t = time.gmtime(epoch)
    return ((t.tm_year - 1980) << 9 | t.tm_mon << 5 | t.tm_mday,
            t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec // 2)


def read_entries(data):
    """The entries as the central directory and the local headers give them."""
    end = data.rfind(b"PK\x05\x06")
    if end < 0 or len(data) - end < 22:
        raise ValueError("no end of central directory record")
    _, disk, cd_disk, count_here, count, cd_size, cd_offset, comment_length = struct.unpack(
        "<IHHHHIIH", data[end:end + 22])
    entries = []
    at = cd_offset
    for _ in range(count):
        (signature, made_by, needed, flags, method, mtime, mdate, crc, csize, usize, name_length,
         extra_length, comment_len, disk_start, internal, external, local) = struct.unpack(
            "<IHHHHHHIIIHHHHHII", data[at:at + 46])
        if signature != 0x02014B50:
            raise ValueError(f"bad central directory entry at {at}")
        name = data[at + 46:at + 46 + name_length]
        at += 46 + name_length + extra_length + comment_len
        (l_signature, l_needed, l_flags, l_method, l_time, l_date, l_crc, l_csize, l_usize,
         l_name_length, l_extra_length) = struct.unpack("<IHHHHHIIIHH", data[local:local + 30])
        if l_signature != 0x04034B50:
            raise ValueError(f"bad local header at {local}")
        body = local + 30 + l_name_length + l_extra_length
        entries.append({
            "name": name, "made_by": made_by, "flags": flags | l_flags, "method": method,
            "time": (mdate, mtime), "local_time": (l_date, l_time), "crc": crc,
            "extra": extra_length + l_extra_length, "comment": comment_len,
            "external": external, "internal": internal,
            "local_name": data[local + 30:local + 30 + l_name_length],
            "contents": zlib.decompress(data[body:body + csize], -15) if method == 8 else None,
            "size": usize,
        })
    return entries, comment_length, count_here == count and disk == 0 and cd_disk == 0


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    dist, epoch = argv[1], int(argv[2])
    archives = glob.glob(os.path.join(dist, "VeskPortMapper-*.zip"))
    check(len(archives) == 1, f"one archive in dist/: {[os.path.basename(a) for a in archives]}")
    if len(archives) != 1:
        return 1
    archive = archives[0]
    name = os.path.basename(archive)
    with open(archive, "rb") as f:
        data = f.read()
    print(f"archive {name}, {len(data)} bytes")
    check(len(data) < BUDGET, f"under 1 MiB ({len(data)} of {BUDGET} bytes)")
    entries, comment_length, one_disk = read_entries(data)
    names = [e["name"] for e in entries]
    check(names == [n.encode("ascii") for n in NAMES],
          "entries, in name order: " + ", ".join(n.decode("latin-1") for n in names))
    check(all(e["local_name"] == e["name"] for e in entries), "local headers name the same files")
    check(comment_length == 0 and one_disk, "no archive comment, one disk")
    expected_time = dos_time(epoch)
    stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch - epoch % 2))
    for e in entries:
        problems = []
        if e["time"] != expected_time or e["local_time"] != expected_time:
            problems.append("another time")
        if e["made_by"] >> 8 != 0 or e["external"] != 0x20 or e["internal"] != 0:
            problems.append(f"made by 0x{e['made_by']:04x}, attributes 0x{e['external']:x}")
        if e["flags"] != 0:
            problems.append(f"flags 0x{e['flags']:x}")
        if e["extra"] or e["comment"]:
            problems.append("an extra field or comment")
        if e["method"] != 8 or e["contents"] is None or len(e["contents"]) != e["size"] \
                or zlib.crc32(e["contents"]) != e["crc"]:
            problems.append("not deflated, or its size or checksum is wrong")
        check(not problems, f"{e['name'].decode('latin-1')}: {e['size']} bytes, {stamp} UTC, "
              "MS-DOS archive attribute, no flags, no extra field"
              + (": " + "; ".join(problems) if problems else ""))

    contents = {e["name"].decode("ascii"): e["contents"] for e in entries if e["contents"] is not None}

    def dist_file(file_name):
        with open(os.path.join(dist, file_name), "rb") as f:
            return f.read()

    exe = contents.get("VeskPortMapper.exe", b"")
    check(exe == dist_file("VeskPortMapper.exe"), "VeskPortMapper.exe is dist/VeskPortMapper.exe")
    dist_sums = dist_file("SHA256SUMS").decode().splitlines()
    exe_line = f"{hashlib.sha256(exe).hexdigest()}  VeskPortMapper.exe"
    check(contents.get("SHA256SUMS", b"").decode() == exe_line + "\n" and exe_line in dist_sums,
          "SHA256SUMS: the exe's line, as in dist/SHA256SUMS, and it matches the exe")
    check(contents.get("BUILDINFO") == dist_file("BUILDINFO"), "BUILDINFO is dist/BUILDINFO")
    page = contents.get("VeskPortMapper-guide.html", b"")
    check(page.startswith(b"<!DOCTYPE html>"), f"VeskPortMapper-guide.html, {len(page)} bytes")
    check(f"{hashlib.sha256(data).hexdigest()}  {name}" in dist_sums,
          f"dist/SHA256SUMS names {name} with its sum")
    if failures:
        print(f"archive: {len(failures)} checks FAILED")
        return 1
    print("archive: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
