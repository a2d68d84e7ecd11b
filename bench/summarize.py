"""Reads the raw data that bench/run leaves in its results folder and prints
the figures as a Markdown report: each ratio against its baseline of the same
run, the absolute medians beside it, and whether the aim is met."""
import json
import math
import pathlib
import statistics
import sys

results = pathlib.Path(sys.argv[1])


def hyperfine_times(paths):
    """All single-run wall times (seconds) of each program, over all rounds."""
    times = {}
    for path in paths:
        for result in json.loads(path.read_text())["results"]:
            program = result["command"].split()[0].rsplit("/", 1)[-1]
            key = result["command"] if program == "suite-open" else program
            times.setdefault(key, []).extend(result["times"])
    return times


COUNTERS = ("chars", "target_us", "baseline_us", "ratio")


def gbench_runs(path):
    """Per benchmark name (without "/manual_time"): the real times
    (microseconds) of its repetitions, and each counter's values."""
    runs = {}
    for entry in json.loads(path.read_text())["benchmarks"]:
        if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry["time_unit"]]
        name = entry["run_name"].removesuffix("/manual_time")
        run = runs.setdefault(name, {"times": [], "counters": {}})
        run["times"].append(entry["real_time"] * scale)
        for key in COUNTERS:
            if key in entry:
                run["counters"].setdefault(key, []).append(entry[key])
    return runs


def spread(values):
    """Median and the relative half-width of the middle half, as "± x %"."""
    median = statistics.median(values)
    quartiles = statistics.quantiles(values, n=4) if len(values) > 1 else [median] * 3
    return median, 50 * (quartiles[2] - quartiles[0]) / median


def verdict(ok):
    return "met" if ok else "**missed**"


def fitted_exponent(points):
    """Least-squares slope of log(time) over log(length)."""
    xs = [math.log(x) for x, _ in points]
    ys = [math.log(y) for _, y in points]
    mx, my = statistics.mean(xs), statistics.mean(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


rows = []

# Start-up and memory. Each round of hyperfine runs the programs within a few
# seconds of each other: the ratio is taken per round, then its median.
rounds = [hyperfine_times([path]) for path in sorted(results.glob("startup-*.json"))]
startup = hyperfine_times(sorted(results.glob("startup-*.json")))


def round_ratio(program, baseline):
    return spread([statistics.median(r[program]) / statistics.median(r[baseline]) for r in rounds])


launcher, launcher_q = spread(startup["bench-launcher-start"])
bare, bare_q = spread(startup["bench-bare-start"])
ratio, ratio_q = round_ratio("bench-launcher-start", "bench-bare-start")
rows.append(("Start → first paint → quit", f"{ratio:.2f}× ±{ratio_q:.0f} %", "≤ 1.15×", verdict(ratio <= 1.15),
             f"launcher {launcher * 1e3:.1f} ms ±{launcher_q:.0f} %, bare window {bare * 1e3:.1f} ms ±{bare_q:.0f} %"
             f" ({len(startup['bench-launcher-start'])} runs each in {len(rounds)} rounds)"))
if "bench-label-start" in startup:
    label, label_q = spread(startup["bench-label-start"])
    ratio, ratio_q = round_ratio("bench-label-start", "bench-bare-start")
    rows.append(("  reference: bare window with one label", f"{ratio:.2f}× ±{ratio_q:.0f} %", "", "",
                 f"{label * 1e3:.1f} ms ±{label_q:.0f} %"))

memory = {"launcher": [], "bare": [], "label": []}
for line in (results / "memory.txt").read_text().split("\n"):
    if line.strip():
        name, kib = line.split()
        memory[name].append(int(kib))
launcher_kib = statistics.median(memory["launcher"])
bare_kib = statistics.median(memory["bare"])
ratio = launcher_kib / bare_kib
rows.append(("Peak resident memory (VmHWM)", f"{ratio:.2f}×", "≤ 1.10×", verdict(ratio <= 1.10),
             f"launcher {launcher_kib / 1024:.1f} MiB, bare window {bare_kib / 1024:.1f} MiB"
             f" ({len(memory['launcher'])} runs each)"))
if memory["label"]:
    label_kib = statistics.median(memory["label"])
    rows.append(("  reference: bare window with one label", f"{label_kib / bare_kib:.2f}×", "", "",
                 f"{label_kib / 1024:.1f} MiB"))

# In-process figures.
inprocess = gbench_runs(results / "inprocess.json")


def paired(name):
    """Median over the repetitions of the ratio measured in each, and of
    each side's mean time (microseconds), with their spreads."""
    counters = inprocess[name]["counters"]
    return (spread(counters["ratio"]), spread(counters["target_us"]), spread(counters["baseline_us"]),
            len(counters["ratio"]))


(ratio, ratio_q), (paint, paint_q), (decode, decode_q), count = paired("WindowPaintAgainstDecodeAndDraw")
whole, whole_q = spread(inprocess["WindowRepaintWithChildren"]["times"])
rows.append(("One repaint of the window (its own paint: 3 PNG reads and draws)", f"{ratio:.2f}× ±{ratio_q:.0f} %",
             "≤ 1.2×", verdict(ratio <= 1.2),
             f"window {paint / 1e3:.2f} ms ±{paint_q:.0f} %, decode-and-draw {decode / 1e3:.2f} ms ±{decode_q:.0f} %"
             f" ({count} repetitions); with buttons and labels {whole / 1e3:.2f} ms ({whole / decode:.2f}×)"))

hover = []
for path in sorted(results.glob("hover-*.json"), key=lambda p: int(p.stem.split("-")[1])):
    run = gbench_runs(path)["MouseEnterVideo"]
    hover.append((run["counters"]["chars"][0], spread(run["times"])))
points = [(chars, median) for chars, (median, _) in hover]
exponent = fitted_exponent(points)
# The fixed cost of the event weighs most at the shortest length; the slope
# between the two longest shows how the text itself scales.
upper = fitted_exponent(points[-2:])
at_2000 = next(median for chars, median in points if chars == 2000)
# Linear, or below it where fixed costs still show; not growing faster.
linear = exponent <= 1.15 and upper <= 1.15
rows.append(("Pointer enters the Video button (OnEventMouseEnter)",
             f"exponent {exponent:.2f} (2k→20k: {upper:.2f})",
             "linear; 2,000 chars ≤ 1 ms", verdict(linear and at_2000 <= 1000),
             ", ".join(f"{int(chars):,} chars {median:.1f} µs ±{q:.0f} %" for chars, (median, q) in hover)))

breaks = sorted((inprocess[name]["counters"]["chars"][0], spread(inprocess[name]["times"]))
                for name in inprocess if name.startswith("InsertLineBreaks/"))
exponent = fitted_exponent([(chars, median) for chars, (median, _) in breaks])
rows.append(("  of which insertLineBreaks alone", f"exponent {exponent:.2f}", "(for reference)", "",
             ", ".join(f"{int(chars):,} chars {median:.1f} µs" for chars, (median, _) in breaks)))

(ratio, ratio_q), (xml, xml_q), (dom, dom_q), count = paired("XmlPartnerAgainstDomParse")
rows.append(("XmlPartner: Initialize + 1,000 ReadConfigString, 1,000 elements", f"{ratio:.2f}× ±{ratio_q:.0f} %",
             "≤ 2×", verdict(ratio <= 2.0),
             f"XmlPartner {xml / 1e3:.2f} ms ±{xml_q:.0f} %, QDomDocument::setContent {dom / 1e3:.2f} ms ±{dom_q:.0f} %"
             f" ({count} repetitions)"))

opened = hyperfine_times([results / "open.json"])
for command, times in opened.items():
    median, q = spread(times)
    what = "a bundle" if ".app" in command else "a web address"
    rows.append((f"suite-open of {what}, until it returns", f"{median * 1e3:.1f} ms", "≤ 50 ms",
                 verdict(median <= 0.050), f"±{q:.0f} % ({len(times)} runs)"))

print("| figure | result | aim | | absolute (medians; ± half the interquartile range) |")
print("|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
print()
print("Machine: " + "; ".join((results / "machine.txt").read_text().strip().split("\n")))
