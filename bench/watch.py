"""The watched preview against one full --preview run of the same product,
both in the same run: a product maker saves a file, and the figure is the
time until start.png and contact-sheet.png in the preview folder are the new
pictures (each file renamed into place, so a new inode). Saves are made as
editors make them: written beside and renamed over the old file.

    watch.py CHECK PRODUCT RESULTS [SAVES]

CHECK is suite-launcher-check, PRODUCT a product folder it may edit,
RESULTS a folder for the previews and watch.json; SAVES of each kind
(default 21). Prints a Markdown table."""
import json
import os
import pathlib
import statistics
import subprocess
import sys
import threading
import time

check, product, results = (pathlib.Path(argument) for argument in sys.argv[1:4])
saves = int(sys.argv[4]) if len(sys.argv) > 4 else 21
product_config = product / "ProductConfig.xml"
hover_picture = product / "images" / "dvd_button_on.png"


def inode(path):
    try:
        return os.stat(path).st_ino
    except FileNotFoundError:
        return None


def save_by_rename(path, data):
    part = path.with_name("." + path.name + ".part")
    part.write_bytes(data)
    os.rename(part, path)


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0], values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


# The baseline: one whole --preview run (program start, both scales, the
# report), as a maker would run it after each save without the watch.
full_runs = []
for round_number in range(5):
    started = time.monotonic()
    subprocess.run([check, "--preview", results / "full", product],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    full_runs.append((time.monotonic() - started) * 1000)

output = results / "watched"
watch = subprocess.Popen([check, "--preview", output, "--watch", product],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
lines = []
said = threading.Condition()


def read_lines():
    for line in watch.stdout:
        with said:
            lines.append(line.rstrip("\n"))
            said.notify_all()


threading.Thread(target=read_lines, daemon=True).start()


def wait_for_line(predicate, start_index, timeout=120):
    with said:
        if not said.wait_for(
                lambda: any(predicate(line) for line in lines[start_index:]), timeout):
            sys.exit("watch.py: the watch said nothing in time:\n" + "\n".join(lines))
        return next(line for line in lines[start_index:] if predicate(line))


wait_for_line(lambda line: line.startswith("Watching "), 0)


def measure(path, variants, watched_files):
    """Saves path alternately with each of variants; per save the time until
    every one of watched_files is new, and the watch's own figure for it."""
    to_files, to_line = [], []
    for number in range(saves):
        before = {name: inode(output / name) for name in watched_files}
        first_line = len(lines)
        started = time.monotonic()
        save_by_rename(path, variants[number % len(variants)])
        waiting = set(watched_files)
        while waiting and time.monotonic() - started < 30:
            waiting = {name for name in waiting if inode(output / name) == before[name]}
            time.sleep(0.001)
        to_files.append((time.monotonic() - started) * 1000)
        line = wait_for_line(lambda text: f"{path.relative_to(product)} changed:" in text,
                             first_line)
        to_line.append(float(line.rsplit(" in ", 1)[1].split()[0]))
        time.sleep(0.3)
    return to_files, to_line


config = product_config.read_bytes()
renamed = config.replace(b"</ProductName>", b" Two</ProductName>", 1)
config_files, config_lines = measure(product_config, [renamed, config],
                                     ["start.png", "contact-sheet.png"])

# A hover picture: its two states and the contact sheet only.
picture = hover_picture.read_bytes()
other = (product / "images" / "dvd_button_down.png").read_bytes()
hover_files, hover_lines = measure(hover_picture, [other, picture], ["contact-sheet.png"])

watch.terminate()
watch.wait(30)

(results / "watch.json").write_text(json.dumps({
    "full_preview_ms": full_runs,
    "config_save_to_start_and_sheet_ms": config_files,
    "config_save_line_ms": config_lines,
    "hover_picture_save_to_sheet_ms": hover_files,
    "hover_picture_save_line_ms": hover_lines,
    "watch_exit_status": watch.returncode,
}, indent=1))

full = statistics.median(full_runs)
print("| figure | median | quartiles | ÷ one full `--preview` run |")
print("|---|---|---|---|")
for name, values in [
        ("`ProductConfig.xml` saved (the product name) → new `start.png` and "
         "`contact-sheet.png`", config_files),
        ("  the same saves, until every picture (`@2x` too) is written, as the "
         "watch's line says", config_lines),
        ("`images/dvd_button_on.png` saved → new `contact-sheet.png`", hover_files),
        ("  the same saves, as the watch's line says", hover_lines)]:
    q1, q2, q3 = quartiles(values)
    print(f"| {name} | {q2:.0f} ms | {q1:.0f}–{q3:.0f} ms | {q2 / full:.3f}× |")
print(f"| one full `--preview` run (program start, both scales, the report) "
      f"| {full:.0f} ms | {quartiles(full_runs)[0]:.0f}–{quartiles(full_runs)[2]:.0f} ms | |")
print(f"\n{saves} saves of each kind; {len(full_runs)} full runs; "
      f"the watch ended by SIGTERM with exit status {watch.returncode}.")
