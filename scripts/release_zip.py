#!/usr/bin/env python3
"""The release archive's zip file, written and read without Info-ZIP.

  release_zip.py write OUT.zip EPOCH NAME=FILE...
      Writes the archive. Its bytes depend only on the files' contents, their names and
      EPOCH: the entries in name order, every entry with the time EPOCH (UTC) and the same
      attributes, made on "MS-DOS" (attributes Windows reads), deflated at level 9, with no
      extra fields and no comment. Names must be ASCII, so that Explorer shows them right
      whatever the system's code page.
  release_zip.py extract ARCHIVE.zip FOLDER
      Unpacks the archive's plain files into FOLDER (names with a folder part are refused).
  release_zip.py differences A.zip B.zip
      Names the entries whose presence or contents differ; exit code 1 when any does.
"""
import os
import sys
import time
import zipfile

# FILE_ATTRIBUTE_ARCHIVE, which Windows gives every file it writes.
ARCHIVE_ATTRIBUTE = 0x20
MADE_ON_MSDOS = 0


def write(out, epoch, pairs):
    entries = []
    for pair in pairs:
        name, sep, path = pair.partition("=")
        if not sep or not name:
            sys.exit(f"release_zip: expected NAME=FILE, got {pair!r}")
        if not name.isascii() or "/" in name or "\\" in name:
            sys.exit(f"release_zip: {name!r}: names are plain ASCII file names")
        entries.append((name, path))
    names = [name for name, _ in entries]
    if len(set(names)) != len(names):
        sys.exit("release_zip: a name is given twice")
    date_time = time.gmtime(int(epoch))[:6]
    if date_time[0] < 1980:
        sys.exit("release_zip: zip times start in 1980")
    tmp = out + ".part"
    with zipfile.ZipFile(tmp, "w") as archive:
        for name, path in sorted(entries):
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = MADE_ON_MSDOS
            info.external_attr = ARCHIVE_ATTRIBUTE
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(tmp, out)


def extract(archive_path, folder):
    with zipfile.ZipFile(archive_path) as archive:
        for info in archive.infolist():
            name = info.filename
            if "/" in name or "\\" in name or name in ("", ".", ".."):
                sys.exit(f"release_zip: {name!r} is not a plain file name")
            with open(os.path.join(folder, name), "wb") as f:
                f.write(archive.read(info))


def differences(a_path, b_path):
    with zipfile.ZipFile(a_path) as a, zipfile.ZipFile(b_path) as b:
        a_names, b_names = a.namelist(), b.namelist()
        differ = False
        for name in sorted(set(a_names) | set(b_names)):
            if name not in a_names or name not in b_names:
                where = "second" if name in b_names else "first"
                print(f"{name}: only in the {where}")
                differ = True
            elif a.read(name) != b.read(name):
                print(f"{name}: contents differ")
                differ = True
        if not differ and a_names != b_names:
            print("the entries are in another order")
            differ = True
        if not differ and [i.date_time for i in a.infolist()] != [i.date_time for i in b.infolist()]:
            print("the entries' times differ")
            differ = True
    return 1 if differ else 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "write":
        write(argv[2], argv[3], argv[4:])
        return 0
    if len(argv) == 4 and argv[1] == "extract":
        extract(argv[2], argv[3])
        return 0
    if len(argv) == 4 and argv[1] == "differences":
        return differences(argv[2], argv[3])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
