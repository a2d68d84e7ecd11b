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


COUNTERS = ("chars", "bytes", "target_us", "baseline_us", "ratio")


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


def startup_rounds(kind):
    paths = sorted(results.glob(f"{kind}-*.json"))
    return [hyperfine_times([path]) for path in paths], hyperfine_times(paths), paths


def cpu_seconds(paths):
    """Per round and program: mean user + system time of its runs."""
    per_round = []
    for path in paths:
        cpu = {}
        for result in json.loads(path.read_text())["results"]:
            program = result["command"].split()[0].rsplit("/", 1)[-1]
            cpu[program] = result["user"] + result["system"]
        per_round.append(cpu)
    return per_round


def startup_rows(kind, label):
    rounds, startup, paths = startup_rounds(kind)
    if not rounds:
        return
    cpu = cpu_seconds(paths)

    def round_ratio(program, baseline):
        return spread([statistics.median(r[program]) / statistics.median(r[baseline]) for r in rounds])

    def cpu_ratio(program, baseline):
        return spread([r[program] / r[baseline] for r in cpu])

    launcher, launcher_q = spread(startup["bench-launcher-start"])
    floor, floor_q = spread(startup["bench-same-pixels-start"])
    ratio, ratio_q = round_ratio("bench-launcher-start", "bench-same-pixels-start")
    rows.append((f"Start → first paint → quit, {label}: launcher ÷ same-pixels window",
                 f"{ratio:.2f}× ±{ratio_q:.0f} %", "≤ 1.10×", verdict(ratio <= 1.10),
                 f"launcher {launcher * 1e3:.1f} ms ±{launcher_q:.0f} %, same-pixels window"
                 f" {floor * 1e3:.1f} ms ±{floor_q:.0f} % ({len(startup['bench-launcher-start'])} runs each"
                 f" in {len(rounds)} rounds)"))
    ratio, ratio_q = cpu_ratio("bench-launcher-start", "bench-same-pixels-start")
    launcher_cpu = statistics.median(r["bench-launcher-start"] for r in cpu)
    floor_cpu = statistics.median(r["bench-same-pixels-start"] for r in cpu)
    rows.append(("  CPU time (user + system), same ratio", f"{ratio:.2f}× ±{ratio_q:.0f} %", "", "",
                 f"launcher {launcher_cpu * 1e3:.1f} ms, same-pixels window {floor_cpu * 1e3:.1f} ms"))
    bare, bare_q = spread(startup["bench-bare-start"])
    ratio, ratio_q = round_ratio("bench-launcher-start", "bench-bare-start")
    cpu_r, _ = cpu_ratio("bench-launcher-start", "bench-bare-start")
    rows.append(("  reference: launcher ÷ bare window", f"{ratio:.2f}× ±{ratio_q:.0f} % (CPU {cpu_r:.2f}×)",
                 "", "", f"bare window {bare * 1e3:.1f} ms ±{bare_q:.0f} %"))
    if "bench-label-start" in startup:
        label_t, label_q = spread(startup["bench-label-start"])
        ratio, ratio_q = round_ratio("bench-label-start", "bench-bare-start")
        rows.append(("  reference: bare window with one label ÷ bare window", f"{ratio:.2f}× ±{ratio_q:.0f} %",
                     "", "", f"{label_t * 1e3:.1f} ms ±{label_q:.0f} %"))


startup_rows("startup", "quiet")
startup_rows("loaded", "both cores busy")



def memory_rows(name, label):
    path = results / f"{name}.txt"
    if not path.exists():
        return
    memory = {"launcher": [], "samepixels": [], "bare": [], "label": []}
    for line in path.read_text().split("\n"):
        if line.strip():
            program, kib = line.split()
            memory[program].append(int(kib))
    launcher_kib = statistics.median(memory["launcher"])
    floor_kib = statistics.median(memory["samepixels"])
    bare_kib = statistics.median(memory["bare"])
    ratio = launcher_kib / floor_kib
    rows.append((f"Peak resident memory (VmHWM){label}: launcher ÷ same-pixels window", f"{ratio:.2f}×", "≤ 1.15×",
                 verdict(ratio <= 1.15),
                 f"launcher {launcher_kib / 1024:.1f} MiB, same-pixels window {floor_kib / 1024:.1f} MiB"
                 f" ({len(memory['launcher'])} runs each)"))
    rows.append(("  reference: launcher ÷ bare window", f"{launcher_kib / bare_kib:.2f}×", "", "",
                 f"bare window {bare_kib / 1024:.1f} MiB"))
    if memory["label"]:
        label_kib = statistics.median(memory["label"])
        rows.append(("  reference: bare window with one label ÷ bare window", f"{label_kib / bare_kib:.2f}×", "",
                     "", f"{label_kib / 1024:.1f} MiB"))


memory_rows("memory", "")
startup_rows("xserver", "on an X server (Xvfb), quiet")
memory_rows("memory-xserver", " on an X server")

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
rows.append(("Repaint of the whole window, no picture changed (its own paint) ÷ decode-and-draw of the three pictures",
             f"{ratio:.2f}× ±{ratio_q:.0f} %", "≤ 0.2×", verdict(ratio <= 0.2),
             f"window {paint:.1f} µs ±{paint_q:.0f} %, decode-and-draw {decode / 1e3:.2f} ms ±{decode_q:.0f} %"
             f" ({count} repetitions); with buttons and labels {whole:.1f} µs ({whole / decode:.2f}×)"))

if "HoverAcrossAgainstDecodeAndDraw" in inprocess:
    (ratio, ratio_q), (hover_t, hover_q), (decode, decode_q), count = paired("HoverAcrossAgainstDecodeAndDraw")
    rows.append(("Pointer from one application button to the other, until painted ÷ decode-and-draw",
                 f"{ratio:.2f}× ±{ratio_q:.0f} %", "≤ 0.3×", verdict(ratio <= 0.3),
                 f"pointer move {hover_t:.1f} µs ±{hover_q:.0f} %, decode-and-draw {decode / 1e3:.2f} ms"
                 f" ±{decode_q:.0f} % ({count} repetitions)"))

if "RefuseDamagedPngAgainstDecodeOfSameSize" in inprocess:
    (ratio, ratio_q), (refuse, refuse_q), (decode, decode_q), count = paired(
        "RefuseDamagedPngAgainstDecodeOfSameSize")
    size = int(inprocess["RefuseDamagedPngAgainstDecodeOfSameSize"]["counters"]["bytes"][0])
    rows.append((f"Refusing a {size}-byte PNG that declares a 1 GiB text chunk ÷ decoding a sound PNG of {size} bytes",
                 f"{ratio:.2f}× ±{ratio_q:.0f} %", "≤ 2×", verdict(ratio <= 2.0),
                 f"refusal {refuse:.1f} µs ±{refuse_q:.0f} %, decoding {decode:.1f} µs ±{decode_q:.0f} %"
                 f" ({count} repetitions)"))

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
