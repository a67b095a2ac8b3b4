#!/usr/bin/env python3
"""Writes the committed seed corpus of each harness into fuzz/corpus/<name>/.

Run by hand when a reader learns a new form (the build and CI only read the seeds). The workbooks
are the test fixtures of tests/platform; the BIFF8 streams are taken out of those .xls files and
made here record by record; the restore's table files come from a data set made by the normal
build's build/tests/make_dataset, cut down to the container and the tables every data set holds, in 512-byte pages. Inputs a
harness once found (found-*) are left as they are.
"""

import io
import os
import pathlib
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
FIXTURES = ROOT / "tests" / "platform" / "fixtures"
CORPUS = HERE / "corpus"
SEPARATOR = b"\n=====\n"
REQUIRED_TABLES = ["TVKPM", "TVKUSER", "TVKPJ"]  # what the restore's check asks of every data set


def seed(harness, name, content):
    folder = CORPUS / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(content)


def parts(*pieces):
    return SEPARATOR.join(p if isinstance(p, bytes) else p.encode() for p in pieces)


# --- compound files: the workbook stream of an .xls -------------------------------------------

def workbook_stream(path):
    """The "Workbook" stream of a compound file (version 3, 512-byte sectors)."""
    data = pathlib.Path(path).read_bytes()
    sector = 1 << struct.unpack_from("<H", data, 30)[0]
    mini = 1 << struct.unpack_from("<H", data, 32)[0]
    fat_count, directory_start = struct.unpack_from("<II", data, 44)
    cutoff, mini_fat_start, _, _, _ = struct.unpack_from("<IIIII", data, 56)
    difat = list(struct.unpack_from("<109I", data, 76))[:fat_count]

    def at(number):
        return data[512 + number * sector: 512 + (number + 1) * sector]

    fat = []
    for number in difat:
        fat += struct.unpack(f"<{sector // 4}I", at(number))

    def chain(start):
        out = b""
        while start < 0xFFFFFFFA:
            out += at(start)
            start = fat[start]
        return out

    directory = chain(directory_start)
    entries = [directory[k:k + 128] for k in range(0, len(directory), 128)]
    root_start, = struct.unpack_from("<I", entries[0], 116)
    for entry in entries:
        length, = struct.unpack_from("<H", entry, 64)
        name = entry[:max(length - 2, 0)].decode("utf-16-le")
        if name.lower() != "workbook":
            continue
        start, size = struct.unpack_from("<II", entry, 116)
        if size >= cutoff:
            return chain(start)[:size]
        mini_fat = struct.unpack(f"<{len(chain(mini_fat_start)) // 4}I", chain(mini_fat_start))
        ministream = chain(root_start)
        out = b""
        while start < 0xFFFFFFFA:
            out += ministream[start * mini:(start + 1) * mini]
            start = mini_fat[start]
        return out[:size]
    raise SystemExit(f"{path}: no Workbook stream")


# --- BIFF8 records ------------------------------------------------------------------------------

def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def cell(row, column, style=0):
    return struct.pack("<HHH", row, column, style)


def string16(text):
    return struct.pack("<HB", len(text), 1) + text.encode("utf-16-le")


def bof(kind):
    return record(0x0809, struct.pack("<HH", 0x0600, kind) + bytes(12))


def biff_stream(globals_, sheets, active):
    """Globals (a first window on the active tab), a BOUNDSHEET a sheet, then each sheet."""
    head = bof(0x0005) + record(0x003D, bytes(10) + struct.pack("<H", active) + bytes(6)) + globals_
    offset = len(head) + 4 + sum(4 + 8 + 2 * len(name) for name, _ in sheets)
    bounds, bodies = b"", b""
    for name, cells in sheets:
        bounds += record(0x0085, struct.pack("<IBBBB", offset + len(bodies), 0, 0, len(name), 1)
                         + name.encode("utf-16-le"))
        bodies += bof(0x0010) + cells + record(0x000A)
    return head + bounds + record(0x000A) + bodies


def record_forms():
    """The record forms other writers use: shared strings over CONTINUE, RK, MULRK, formulas with
    their text results, logicals, errors, a custom date format, the 1904 date system."""
    text_result = bytes([0]) + bytes(5) + b"\xff\xff" + bytes(6)
    globals_ = (record(0x0022, struct.pack("<H", 1))
                + record(0x041E, struct.pack("<H", 164) + string16("yyyy\\-mm\\-dd"))
                + record(0x00E0, bytes(20)) + record(0x00E0, struct.pack("<HH", 0, 164) + bytes(16))
                + record(0x00FC, struct.pack("<II", 3, 3) + struct.pack("<HB", 2, 0) + b"ab"
                         + struct.pack("<HB", 5, 0) + b"abc")
                + record(0x003C, bytes([1]) + "ΩΩ".encode("utf-16-le") + struct.pack("<HBH", 3, 8, 1) + b"xyz"
                         + struct.pack("<HH", 0, 1)))
    cells = (record(0x00FD, cell(0, 0) + struct.pack("<I", 0)) + record(0x00FD, cell(0, 1) + struct.pack("<I", 1))
             + record(0x027E, cell(1, 0) + struct.pack("<I", 42 << 2 | 2))
             + record(0x00BD, struct.pack("<HHHIHIH", 2, 0, 0, 6, 1, 10, 2))
             + record(0x0203, cell(3, 0, 1) + struct.pack("<d", 43555))
             + record(0x0205, cell(3, 1) + bytes([1, 0])) + record(0x0205, cell(3, 2) + bytes([7, 1]))
             + record(0x0006, cell(4, 0) + text_result) + record(0x0207, struct.pack("<HB", 1, 0) + b"Y")
             + record(0x0006, cell(4, 1) + text_result) + record(0x04BC, bytes(10)) + record(0x0207, string16("Ωx"))
             + record(0x0006, cell(4, 2) + struct.pack("<d", 7.5) + bytes(6))
             + record(0x0204, cell(5, 0) + string16("label")) + bof(0x0020) + record(0x000A))
    return biff_stream(globals_, [("Other", record(0x0203, cell(0, 0) + struct.pack("<d", -1))), ("Ürün", cells)], 1)


# --- .xlsx parts ------------------------------------------------------------------------------

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
SHEET = (f'<worksheet xmlns="{MAIN}"><sheetData>'
         '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>in'
         '</t><r><t>line</t></r></is></c></row>'
         '<row r="2"><c r="A2"><v>12.5</v></c><c s="1"><v>45382.5</v></c><c r="D2" t="b"><v>1</v></c>'
         '<c t="e"><v>#N/A</v></c><c t="str"><f>A2&amp;""</f><v>12.5</v></c></row>'
         '<row><c t="d"><v>2024-03-31T14:30:00</v></c><c r="XFD3" s="2"><v>1</v></c></row>'
         '<row r="1048576"><c r="A1048576"><v>-3</v></c></row>'
         '</sheetData></worksheet>')
STRINGS = (f'<sst xmlns="{MAIN}" count="2" uniqueCount="2"><si><t>PA1</t></si>'
           '<si><r><rPr><b/></rPr><t>Ham</t></r><r><t>mer</t></r><rPh><t>x</t></rPh></si></sst>')
STYLES = (f'<styleSheet xmlns="{MAIN}"><numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy\\ hh:mm"/>'
          '</numFmts><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/></cellXfs>'
          '</styleSheet>')
WORKBOOK = (f'<workbook xmlns="{MAIN}" xmlns:r="{RELS}"><bookViews><workbookView activeTab="1"/></bookViews>'
            '<sheets><sheet name="First" sheetId="1" r:id="rId4"/><sheet name="Products" sheetId="2" r:id="rId1"/>'
            '</sheets></workbook>')
RELATIONS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
             f'<Relationship Id="rId1" Type="{RELS}/worksheet" Target="worksheets/sheet1.xml"/>'
             f'<Relationship Id="rId4" Type="{RELS}/worksheet" Target="/xl/worksheets/sheet1.xml"/>'
             f'<Relationship Id="rId2" Type="{RELS}/sharedStrings" Target="sharedStrings.xml"/>'
             f'<Relationship Id="rId3" Type="{RELS}/styles" Target="styles.xml"/></Relationships>')
IMPORT_SHEET = (f'<worksheet xmlns="{MAIN}"><sheetData>'
                '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is>'
                '<t>second line</t></is></c><c r="D1" t="inlineStr"><is><t>third</t></is></c></row>'
                '<row r="2"><c r="A2"><v>1234</v></c><c r="B2" t="inlineStr"><is><t>numbered</t></is></c></row>'
                '<row r="3"><c r="A3" t="inlineStr"><is><t>zz9</t></is></c><c r="C3" t="inlineStr"><is><t>pump'
                '</t></is></c></row><row r="4"><c r="A4" t="b"><v>1</v></c><c r="B4" t="inlineStr"><is><t>flag'
                '</t></is></c></row><row r="5"><c r="A5" s="1"><v>45382</v></c></row>'
                '<row r="7"><c r="A7" t="inlineStr"><is><t>after the end</t></is></c></row>'
                '</sheetData></worksheet>')


# --- zip archives ------------------------------------------------------------------------------

def archive(entries, links=()):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, content, method in entries:
            z.writestr(zipfile.ZipInfo(name, (2024, 3, 31, 12, 0, 0)), content, method)
        for name, target in links:
            info = zipfile.ZipInfo(name, (2024, 3, 31, 12, 0, 0))
            info.create_system = 3
            info.external_attr = 0o120777 << 16
            z.writestr(info, target)
    return out.getvalue()


# --- a data set cut down to its container and TVKPM -----------------------------------------

def small_data_set(work):
    """The container and the tables every data set must hold, the container listing only those."""
    made = pathlib.Path(work) / "made"
    subprocess.run([str(ROOT / "build" / "tests" / "make_dataset"), str(made)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    files = {}
    for name in ["Tarvik.DBC"] + [table + ".DBF" for table in REQUIRED_TABLES]:
        path = pathlib.Path(work) / name
        shutil.copy(made / name, path)
        db = sqlite3.connect(path)
        if name == "Tarvik.DBC":
            marks = ", ".join("?" * len(REQUIRED_TABLES))
            for table in ("_TABLES", "_FIELDS", "_TAGS"):
                column = "NAME" if table == "_TABLES" else "TABLENAME"
                db.execute(f'DELETE FROM "{table}" WHERE "{column}" NOT IN ({marks})', REQUIRED_TABLES)
            db.commit()
        db.execute("PRAGMA journal_mode=DELETE")
        db.execute("PRAGMA page_size=512")
        db.execute("VACUUM")
        db.close()
        files[name] = path.read_bytes()
    return files


# --- the accounting package's files: fixed-length records by version -----------------------------

# m.SAGEVERSION: (gap after the 374 bytes of an account record, header record length); others 21.
PACKAGE_SIZES = {20: (3888, 688), 19: (3821, 698), 18: (3309, 698), 17: (3309, 669), 16: (3309, 635),
                 15: (3309, 619), 14: (3244, 541), 13: (3170, 432), 12: (2662, 432), 11: (2613, 370),
                 10: (2597, 370), 9: (2589, 354), 21: (2571, 267)}


def package_text(record, offset, length, text):
    data = text.encode("cp1252")[:length]
    record[offset:offset + len(data)] = data


def account_record(version, reference, name, address=()):
    """As the tests' byte fixtures: NUL-padded fields, junk in the bytes the reader passes over."""
    record = bytearray(b"\xaa" * (374 + PACKAGE_SIZES[version][0]))
    record[0:8] = bytes(8)
    for field in range(6):
        record[9 + 61 * field:69 + 61 * field] = bytes(60)
    package_text(record, 0, 8, reference)
    package_text(record, 9, 60, name)
    for line, text in enumerate(address[:5]):
        package_text(record, 70 + 61 * line, 60, text)
    return bytes(record)


def header_record(version, kind, account, reference, narrative=""):
    record = bytearray(b"\xaa" * PACKAGE_SIZES[version][1])
    record[0] = kind
    record[1:9], record[19:27], record[50:110] = bytes(8), bytes(8), bytes(60)
    package_text(record, 1, 8, account)
    package_text(record, 19, 8, reference)
    package_text(record, 50, 60, narrative)
    return bytes(record)


def package_seeds():
    """The first byte chooses the version, 9 + byte % 13."""
    def version_byte(version):
        return bytes([version - 9])
    seed("account_file", "version-12",
         version_byte(12) + account_record(12, "abc001", "Café £ € Ÿ – Drilling", ("1 High St", "", "", "", "Aberdeen"))
         + account_record(12, "A_1", "passed over") + account_record(12, "XYZ", "N" * 60))
    seed("account_file", "version-20-to-a-blank",
         version_byte(20) + account_record(20, "FIRST", "one") + account_record(20, "", "end")
         + account_record(20, "AFTER", "never read"))
    seed("header_file", "version-20",
         version_byte(20) + header_record(20, 1, "ABC001", "00000012", "Invoice £ 12")
         + header_record(20, 6, "ABC001", "\x01\x02", "a receipt") + header_record(20, 2, "xyz", "00000013", "Credit"))
    seed("header_file", "version-13-blank-record",
         version_byte(13) + header_record(13, 1, "A", "00000001") + bytes(PACKAGE_SIZES[13][1])
         + header_record(13, 1, "B", "00000002"))


def main():
    for name in ("cells.xlsx", "cells-libreoffice.xlsx"):
        seed("xlsx", name, (FIXTURES / name).read_bytes())
    seed("xlsx_parts", "workbook", parts(SHEET, STRINGS, STYLES, WORKBOOK, RELATIONS))
    seed("xlsx_parts", "sheet-only", parts(f'<worksheet xmlns="{MAIN}"><sheetData><row><c><v>1</v></c></row>'
                                           '</sheetData></worksheet>'))
    for name in ("cells.xls", "products-second.xls"):
        seed("xls", name, (FIXTURES / name).read_bytes())
        seed("xls_parts", name.replace(".xls", ".biff"), workbook_stream(FIXTURES / name))
    seed("xls_parts", "record-forms.biff", record_forms())
    seed("zip", "files-and-folders.zip",
         archive([("Tarvik.DBC", b"container" * 20, zipfile.ZIP_DEFLATED), ("Attachments/", b"", zipfile.ZIP_STORED),
                  ("Attachments/CUST  1(Att 1).pdf", b"%PDF-1.4 attached", zipfile.ZIP_STORED),
                  ("TEMPLATES/Terms ü.odt", b"terms", zipfile.ZIP_DEFLATED)]))
    seed("zip", "unsafe-names.zip",
         archive([("../outside.txt", b"x", zipfile.ZIP_STORED), ("a\\..\\..\\b", b"y", zipfile.ZIP_STORED),
                  ("C:/drive", b"z", zipfile.ZIP_STORED)], links=[("link", "/etc/passwd")]))
    with tempfile.TemporaryDirectory() as work:
        data_set = small_data_set(work)
    seed("restore", "data-set",
         parts(*[name.encode() + b"\n" + content for name, content in data_set.items()],
               "Attachments/CUST  1(Att 1).pdf\nattached", "TEMPLATES/\n"))
    seed("description_import", "descriptions", parts(IMPORT_SHEET, STRINGS, STYLES))
    lines = ["MULTIPLE", "/home/firm/export/", "/home/firm/import/", "Office laser", "/home/firm/graphs/",
             "/srv/tarvik/data/", "", "/usr/bin/", "PKZIP25.EXE", "ABC", "ADMIN", "/srv/tarvik/updates/", ".T.",
             "/usr/bin/okular", "/srv/accounts/"]
    rows = ["ABC       /srv/accounts/abc/", "", "  12      /srv/accounts/12/"] + [""] * 97
    seed("settings_file", "Tarvik.INI", "\r\n".join(lines + rows + ["/home/firm/exports/"]).encode())
    seed("settings_file", "short.INI", b"C:\\TARVIK\\DATA\\\n\n\n\n\n\n   \n")
    seed("installation_ini", "Tarvik.installation.ini",
         b"[Installation]\nInitialPassword=TARVIK\nSignatoryMaster=BRINDLE\n"
         b"MakerWebAddress=https://www.example.com/tarvik/\n"
         b"UpdatePublicKey=11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=\n")
    seed("installation_ini", "forms.ini",
         b"; comment\n[General]\nx=1\n[Installation]\nInitialPassword=\"TAR, VIK\"\n"
         b"SignatoryMaster=@ByteArray(BRINDLE)\nMakerWebAddress=\\x41\\0101%U\nUpdatePublicKey=a, b, c\n"
         b"[Installation\\Sub]\nKey=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x4\\0T\\0\\x41)\n")
    package_seeds()
    for folder in sorted(CORPUS.iterdir()):
        print(f"{folder.name}: {sum(f.stat().st_size for f in folder.iterdir())} bytes in "
              f"{len(list(folder.iterdir()))} files")


if __name__ == "__main__":
    sys.exit(main())
