#!/usr/bin/env python3
"""Runs a batch job over a folder of mixed files, one of them damaged, and reads its CSV and XML results back with
Python's own parsers: each file must come back with its own values, or with its own error.

    job_results_test.py JOB_FILES   the job_files tool of this folder, which draws the documents and runs the job
"""

import csv
import random
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

TOOL = sys.argv[1]
HEADER = ["Folder", "File Name", "Count", "Index", "Error", "ID", "Value", "Type", "Hits", "Page", "Direction",
          "TopLeftX", "TopLeftY", "BottomRightX", "BottomRightY"]
GENERAL_FAILURE = "-1"
FOLDER_EXTENSIONS = (".tif", ".tiff", ".bmp", ".jpg", ".jpeg")

# The documents of the folder: the values of their pages, "" for a blank page, or None for a damaged file. A folder
# lists only TIFF, BMP and JPEG files, so the job names the others, and the damaged one once more, by themselves.
DOCUMENTS = {
    "letters.tif": ['A "B", C', "", "PAGE-3"],
    "broken.tif": None,
    "empty.tiff": [""],
    "scan.bmp": ["BMP,1"],
    "photo.jpg": ["JPEG-1"],
    "label.png": ["PNG-1"],
    "sticker.gif": ['GIF "2"'],
}
NAMED = ["label.png", "sticker.gif", "broken.tif"]
JOB = f"""<VemrakBarcode>
    <Properties><MaxBarcodesPerPage>0</MaxBarcodesPerPage></Properties>
    <process>
        <folder id="inbox">inbox</folder>
        {"".join(f'<file id="named">inbox/{name}</file>' for name in NAMED)}
    </process>
</VemrakBarcode>
"""


def draw_documents(inbox):
    inbox.mkdir()
    for name, values in DOCUMENTS.items():
        if values is None:
            # A TIFF file whose header leads to noise.
            subprocess.run([TOOL, "draw", inbox / name, "DAMAGED"], check=True)
            header = (inbox / name).read_bytes()[:8]
            (inbox / name).write_bytes(header + random.Random(7).randbytes(4000))
        else:
            subprocess.run([TOOL, "draw", inbox / name, *values], check=True)


def expected_rows(name, ids):
    """The rows of one file, as csv.DictReader gives them, apart from the numbers of a barcode's place."""
    values = DOCUMENTS[name]
    pages = [(page, value) for page, value in enumerate(values or [], 1) if value]
    for element_id in ids:
        if not pages:
            error = "0" if values else GENERAL_FAILURE
            yield {"Count": "0", "Index": "1", "Error": error, "ID": element_id, "Value": "", "Type": "", "Page": ""}
        for index, (page, value) in enumerate(pages, 1):
            yield {"Count": str(len(pages)), "Index": str(index), "Error": "0", "ID": element_id, "Value": value,
                   "Type": "CODE128", "Page": str(page)}


def check(condition, message):
    if not condition:
        sys.exit(f"FAILED: {message}")


def csv_rows(path):
    with open(path, newline="", encoding="utf-8") as results:
        reader = csv.DictReader(results)
        rows = list(reader)
    check(reader.fieldnames == HEADER, f"the header is {reader.fieldnames}")
    for row in rows:
        check(len(row) == len(HEADER) and None not in row, f"a row of {row['File Name']} has {len(row)} fields")
    return rows


def xml_rows(path):
    """The rows that the CSV form would have."""
    rows = []
    for result in ElementTree.parse(path).getroot().iterfind("VemrakBarcode/Result"):
        file = {"Folder": result.findtext("Folder"), "File Name": result.findtext("FileName"),
                "Count": result.findtext("Count"), "Error": result.findtext("Error"), "ID": result.findtext("ID", "")}
        barcodes = result.findall("Barcode") or [None]
        for index, barcode in enumerate(barcodes, 1):
            fields = {key: "" if barcode is None else barcode.findtext(key.replace(" ", "")) for key in HEADER[6:]}
            rows.append({key: {**file, "Index": str(index), **fields}[key] for key in HEADER})
    return rows


def main():
    with tempfile.TemporaryDirectory() as work:
        work = Path(work).resolve()
        draw_documents(work / "inbox")
        (work / "job.xml").write_text(JOB)
        for results in ("results.csv", "results.xml"):
            subprocess.run([TOOL, "run", work / "job.xml", work / results], check=True)
        rows = csv_rows(work / "results.csv")
        check(xml_rows(work / "results.xml") == rows, "the XML results differ from the CSV results")

        by_file = {}
        for row in rows:
            check(row["Folder"] == str(work / "inbox"), f"{row['File Name']} lies in {row['Folder']}")
            by_file.setdefault(row["File Name"], []).append(row)
        check(sorted(by_file) == sorted(DOCUMENTS), f"the results name {sorted(by_file)}")
        for name, found in by_file.items():
            ids = (["inbox"] if Path(name).suffix in FOLDER_EXTENSIONS else []) + (["named"] if name in NAMED else [])
            wanted = list(expected_rows(name, ids))
            got = [{key: row[key] for key in wanted[0]} for row in found] if wanted else found
            check(got == wanted, f"{name} gave {got}, not {wanted}")
            for row in found:
                if row["Value"]:
                    check(int(row["TopLeftX"]) < int(row["BottomRightX"]), f"{name} has no width: {row}")
    print(f"{len(rows)} rows read back")


if __name__ == "__main__":
    main()
