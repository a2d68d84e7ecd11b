"""One full drawing of the preview (every state) in a drawing program that
is already running, as the watch asks for it: the time from the request to
the answer, at scale 1 and 2. The pictures are the same each time, so
after the first request only the drawing and the comparison are timed,
not the writing.

    drawing.py CHECK PRODUCT RESULTS [REQUESTS]

Prints one line per scale: the median and quartiles in ms."""
import os
import pathlib
import statistics
import subprocess
import sys
import time

check, product, results = (pathlib.Path(argument) for argument in sys.argv[1:4])
requests = int(sys.argv[4]) if len(sys.argv) > 4 else 21
states = ("start hover-dvd hover-video hover-purchase hover-homepage pressed-dvd "
          "pressed-video pressed-purchase pressed-homepage focus-dvd")

for scale in ("1", "2"):
    output = results / f"drawing-{scale}"
    output.mkdir(parents=True, exist_ok=True)
    server = subprocess.Popen([check, "--preview-serve", scale, product],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                              env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    server.stdout.readline()  # ready
    times = []
    for number in range(requests + 1):
        started = time.monotonic()
        server.stdin.write(f"\t{output}\t{states}\n")
        server.stdin.flush()
        answer = server.stdout.readline()
        if not answer.startswith("done"):
            sys.exit(f"drawing.py: {answer.strip()}")
        if number > 0:
            times.append((time.monotonic() - started) * 1000)
    server.stdin.close()
    server.wait(30)
    q1, q2, q3 = statistics.quantiles(times, n=4, method="inclusive")
    print(f"scale {scale}: {q2:.0f} ms ({q1:.0f}–{q3:.0f} ms), {requests} drawings")
