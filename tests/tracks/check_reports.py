#!/usr/bin/env python3
"""Reads pass reports back with standard parsers and checks that they list the same passes.

  check_reports.py csv-vs-text REPORT.csv REPORT.rep LOCAL   LOCAL: 1 when the text report shows zone time
  check_reports.py ics-vs-csv REPORT.ics REPORT.csv

Exit status 0 when everything matches; otherwise the differences are printed and the status is 1.
"""
import csv
import datetime
import re
import sys

import icalendar

problems = []


def check(ok, text):
    if not ok:
        problems.append(text)


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    header, body = rows[0], rows[1:]
    for k, r in enumerate(body):
        check(len(r) == len(header), f"csv row {k + 1}: {len(r)} fields, header has {len(header)}")
    return [dict(zip(header, r)) for r in body]


def read_text(path):
    """The pass records of the text report: date, then time, azimuth, elevation three times, catalogue number,
    then the set's name. The report is UTF-8; its columns count characters."""
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8").split("\n")
    records = []
    for line in lines[2:]:
        if not line.strip() or line.startswith("Report incomplete: "):
            continue
        number_end = line.index(" ", 67) if " " in line[67:] else len(line)
        text, name = line[:number_end], line[number_end + 1:]
        text = re.sub(r"/\s+", "/", text.replace("\u00b0", " "))
        tokens = text.split()
        if len(tokens) == 12 and tokens[10].startswith("+"):  # the end's day mark
            del tokens[10]
        check(len(tokens) == 11, f"text record {text!r} does not split into 11 fields")
        if len(tokens) != 11:
            continue
        records.append(tokens + [name])
    return records


def csv_vs_text(csv_path, text_path, local):
    rows = read_csv(csv_path)
    records = read_text(text_path)
    check(len(rows) == len(records), f"{len(rows)} csv rows, {len(records)} text records")
    column = "local" if local == "1" else "utc"
    rises = [row["rise_utc"] for row in rows]
    check(rises == sorted(rises), "csv rows not in the order of their rise times")
    for k, (row, rec) in enumerate(zip(rows, records)):
        where = f"pass {k + 1}"
        check(row["catalog_number"].lstrip("0") == rec[10].lstrip("0"),
              f"{where}: number {row['catalog_number']} against {rec[10]}")
        check(row["name"] == rec[11], f"{where}: name {row['name']!r} against {rec[11]!r}")
        month, day, yy = (int(v) for v in rec[0].split("/"))
        for point, base in (("rise", 1), ("peak", 4), ("end", 7)):
            stamp = row[f"{point}_{column}"]
            t = datetime.datetime.fromisoformat(stamp.replace("Z", "+00:00"))
            check(t.strftime("%H:%M:%S") == rec[base].rjust(8, "0"), f"{where}: {point} time {stamp} against {rec[base]}")
            if point == "rise":
                check((t.month, t.day, t.year % 100) == (month, day, yy), f"{where}: date {stamp} against {rec[0]}")
            for name, idx in (("azimuth_deg", base + 1), ("elevation_deg", base + 2)):
                value = float(row[f"{point}_{name}"])
                check(abs(value - int(rec[idx])) <= 0.55, f"{where}: {point} {name} {value} against {rec[idx]}")
            check(row[f"{point}_sunlit"] in ("yes", "no"), f"{where}: {point}_sunlit {row[point + '_sunlit']!r}")
    return len(rows)


def ics_vs_csv(ics_path, csv_path):
    raw = open(ics_path, "rb").read()
    check(raw.endswith(b"END:VCALENDAR\r\n"), "the calendar does not end with END:VCALENDAR")
    for n, line in enumerate(raw.split(b"\r\n")[:-1]):
        check(len(line) <= 75, f"ics line {n + 1} has {len(line)} octets")
        check(b"\n" not in line and b"\r" not in line, f"ics line {n + 1} has a bare line break")
    cal = icalendar.Calendar.from_ical(raw)
    events = [c for c in cal.walk() if c.name == "VEVENT"]
    rows = read_csv(csv_path)
    check(len(events) == len(rows), f"{len(events)} events, {len(rows)} csv rows")
    uids = set()
    for k, (ev, row) in enumerate(zip(events, rows)):
        where = f"event {k + 1}"
        uid = str(ev.get("UID"))
        check(uid not in uids, f"{where}: UID {uid} twice")
        uids.add(uid)
        check(ev.get("DTSTAMP") is not None, f"{where}: no DTSTAMP")
        start = ev.decoded("DTSTART")
        check(start.utcoffset() == datetime.timedelta(0), f"{where}: DTSTART not in UTC")
        check(start.isoformat().replace("+00:00", "Z") == row["rise_utc"], f"{where}: start {start} against {row['rise_utc']}")
        if "DTEND" in ev:
            end = ev.decoded("DTEND")
            check(end.isoformat().replace("+00:00", "Z") == row["end_utc"], f"{where}: end {end} against {row['end_utc']}")
        # "NAME -3.1 mag, 64° SE": the magnitude only where the csv has an estimate.
        summary = str(ev.get("SUMMARY"))
        peak = round(float(row["peak_elevation_deg"]))
        mag = row["magnitude"] if row["magnitude"] not in ("", "unknown") else None
        tail = re.fullmatch(r"(.*?)(?: (-?\d+\.\d) mag,)? (\d+)\u00b0 ([NESW]{1,3})", summary)
        check(tail is not None and tail.group(1) == (row["name"] or "#" + row["catalog_number"]) and
              tail.group(2) == mag, f"{where}: summary {summary!r} for {row['name']!r}, magnitude {mag}")
        if tail:
            check(abs(int(tail.group(3)) - peak) <= 1, f"{where}: summary {summary!r}, peak {peak}")
        description = str(ev.get("DESCRIPTION"))
        check(description.count("\n") >= 4 and description.startswith("Rise "), f"{where}: description {description!r}")
        local = datetime.datetime.fromisoformat(row["rise_local"])
        check(description.startswith("Rise " + local.strftime("%H:%M:%S") + " UTC" + local.strftime("%z")[:3] + ":" +
                                     local.strftime("%z")[3:] + ", "), f"{where}: local rise in {description!r}")
        shown = row["magnitude"] or "none, in shadow"
        check(f"Estimated magnitude at peak: {shown}\n" in description, f"{where}: magnitude {shown} missing")
    return len(events)


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    count = csv_vs_text(*args) if mode == "csv-vs-text" else ics_vs_csv(*args)
    for p in problems:
        print(p)
    print(f"{count} passes compared, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
