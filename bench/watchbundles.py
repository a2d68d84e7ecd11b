"""The cost of one change to a product with many large member bundles: the
watch's own CPU time (not its drawing programs') per save of one file in one
bundle, and the time until the watch's line says it.

    watchbundles.py CHECK PRODUCT WORK [BUNDLES] [FILES] [SAVES]

CHECK is suite-launcher-check, PRODUCT a product folder to copy, WORK an
empty folder for the copy and the preview; BUNDLES bundles (default 20) of
FILES files each (default 1000); SAVES saves (default 20)."""
import os
import pathlib
import shutil
import subprocess
import sys
import time

check, source, work = (pathlib.Path(argument) for argument in sys.argv[1:4])
bundles = int(sys.argv[4]) if len(sys.argv) > 4 else 20
files = int(sys.argv[5]) if len(sys.argv) > 5 else 1000
saves = int(sys.argv[6]) if len(sys.argv) > 6 else 20

product = work / "product"
shutil.copytree(source, product, symlinks=True)
for bundle in range(bundles):
    resources = product / f"Extra{bundle:02}.app" / "Contents" / "Resources"
    resources.mkdir(parents=True)
    for number in range(files - 3):
        (resources / f"file{number:04}.txt").write_bytes(b"resource\n")

ticks = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks


environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
watch = subprocess.Popen([str(check), "--preview", str(work / "preview"), "--watch", str(product)],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=environment)
said = []
while True:
    line = watch.stdout.readline()
    if not line or line.startswith(b"Watching "):
        break
os.set_blocking(watch.stdout.fileno(), False)


def wait_for_line(text):
    while True:
        try:
            said.append(os.read(watch.stdout.fileno(), 65536))
        except BlockingIOError:
            pass
        if text.encode() in b"".join(said):
            return
        time.sleep(0.005)


target = product / "Extra07.app" / "Contents" / "Resources" / "file0100.txt"
before = cpu_seconds(watch.pid)
latencies = []
for save in range(saves):
    said.clear()
    saved = time.monotonic()
    target.write_text(f"resource {save}\n")
    wait_for_line("changed:")
    latencies.append(time.monotonic() - saved)
    time.sleep(0.2)  # the check after the line
cpu = (cpu_seconds(watch.pid) - before) / saves
watch.terminate()
watch.wait()
latencies.sort()
print(f"{bundles} bundles of {files} files: {cpu:.3f} s CPU per change (watch process), "
      f"line after {latencies[len(latencies) // 2] * 1000:.0f} ms (median of {saves})")
