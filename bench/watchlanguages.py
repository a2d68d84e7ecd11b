"""Every language at once: `--preview OUT --language all --watch` on the
sample product with 8 language files made here (de, fr, es, it, nl, pl, ar,
ja; fictional texts), the memory of the watch and all its drawing programs
together, and the time from a saved file that every language shows until
the watch's line for it (every language drawn at both scales).

    watchlanguages.py CHECK PRODUCT WORK [SAVES]

CHECK is suite-launcher-check, PRODUCT a product folder to copy (the
sample, data/), WORK an empty folder for the copy and the preview; SAVES of
each kind (default 10). Prints a Markdown table."""
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import time

check, source, work = (pathlib.Path(argument) for argument in sys.argv[1:4])
saves = int(sys.argv[4]) if len(sys.argv) > 4 else 10

# Title, the two feature names, the two descriptions, the copyright's second
# line: made up, translated-looking, no real product's.
TEXTS = {
    "de": ("Brightwater Medienstudio", "Discs in Minuten erstellen",
           "DiscForge macht aus Ihren Videos DVDs für jeden Fernseher. Menüs aus fertigen "
           "Vorlagen, Kapitel mit einem Klick, mehrere Kopien auf einmal.",
           "Clips mit Leichtigkeit schneiden",
           "ClipCraft kürzt, verbindet und glättet Ihre Clips auf einer einfachen Zeitleiste.",
           "Alle Rechte vorbehalten. Ein erfundenes Produkt."),
    "fr": ("Studio multimédia Brightwater", "Créez des disques en quelques minutes",
           "DiscForge transforme vos vidéos en DVD lisibles sur tout téléviseur. Menus prêts "
           "à l'emploi, chapitres en un clic, plusieurs copies à la fois.",
           "Montez vos clips sans effort",
           "ClipCraft coupe, assemble et peaufine vos clips sur une frise simple.",
           "Tous droits réservés. Un produit imaginaire."),
    "es": ("Estudio multimedia Brightwater", "Crea discos en minutos",
           "DiscForge convierte tus vídeos en DVD que se ven en cualquier televisor. Menús "
           "listos, capítulos con un clic, varias copias a la vez.",
           "Edita clips con facilidad",
           "ClipCraft recorta, une y pule tus clips en una línea de tiempo sencilla.",
           "Todos los derechos reservados. Un producto ficticio."),
    "it": ("Studio multimediale Brightwater", "Crea dischi in pochi minuti",
           "DiscForge trasforma i tuoi video in DVD per ogni televisore. Menu pronti, "
           "capitoli con un clic, più copie insieme.",
           "Modifica i clip con facilità",
           "ClipCraft taglia, unisce e rifinisce i tuoi clip su una linea del tempo semplice.",
           "Tutti i diritti riservati. Un prodotto immaginario."),
    "nl": ("Brightwater Mediastudio", "Schijven maken in minuten",
           "DiscForge maakt van uw video's dvd's voor elke tv. Menu's uit kant-en-klare "
           "thema's, hoofdstukken met één klik, meerdere kopieën tegelijk.",
           "Clips bewerken zonder moeite",
           "ClipCraft knipt, voegt samen en verfijnt uw clips op een eenvoudige tijdlijn.",
           "Alle rechten voorbehouden. Een verzonnen product."),
    "pl": ("Studio multimediów Brightwater", "Płyty w kilka minut",
           "DiscForge zamienia filmy w płyty DVD dla każdego telewizora. Gotowe menu, "
           "rozdziały jednym kliknięciem, wiele kopii naraz.",
           "Łatwa edycja klipów",
           "ClipCraft przycina, łączy i wygładza klipy na prostej osi czasu.",
           "Wszelkie prawa zastrzeżone. Produkt zmyślony."),
    "ar": ("استوديو برايتووتر للوسائط", "أنشئ أقراصًا في دقائق",
           "يحوّل DiscForge مقاطعك إلى أقراص تعمل على أي تلفاز. قوائم جاهزة، وفصول بنقرة "
           "واحدة، وعدة نسخ معًا.",
           "حرّر مقاطعك بسهولة",
           "يقص ClipCraft مقاطعك ويصلها ويصقلها على خط زمني بسيط.",
           "جميع الحقوق محفوظة. منتج خيالي."),
    "ja": ("ブライトウォーター メディア スタジオ", "数分でディスクを作成",
           "DiscForgeは動画をどのテレビでも再生できるディスクにします。既製のメニュー、"
           "ワンクリックのチャプター、複数枚の同時作成。",
           "クリップを手軽に編集",
           "ClipCraftはシンプルなタイムラインでクリップを切り、つなぎ、仕上げます。",
           "無断転載を禁じます。架空の製品です。"),
}

product = work / "product"
shutil.copytree(source, product, symlinks=True)
sample = (product / "ProductConfig.xml").read_text(encoding="utf-8")


def element(text, name, value):
    start = text.index(f"<{name}>") + len(name) + 2
    return text[:start] + value + text[text.index(f"</{name}>", start):]


for language, (title, dvd_feature, dvd_text, video_feature, video_text, rights) in TEXTS.items():
    text = element(sample, "Title", title)
    text = element(text, "DVDFeatureName", dvd_feature)
    text = element(text, "DVDDescription", dvd_text)
    text = element(text, "VideoFeatureName", video_feature)
    text = element(text, "VideoDescription", video_text)
    text = element(text, "copyRight", "© 2026 Kestrel Lane Software.%" + rights)
    (product / f"ProductConfig.{language}.xml").write_text(text, encoding="utf-8")

environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
watch = subprocess.Popen([str(check), "--preview", str(work / "preview"), "--language", "all",
                          "--watch", str(product)],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=environment)
said = b""  # not yet waited for
heard = b""  # all of it
os.set_blocking(watch.stdout.fileno(), False)


peak = [0, 0, 0]  # the most processes, RSS and PSS seen while changes were drawn
sampling = False


def wait_for(text, timeout=300):
    global said, heard
    started = time.monotonic()
    sampled = 0
    while time.monotonic() - started < timeout:
        if sampling and time.monotonic() - sampled > 0.05:
            sampled = time.monotonic()
            peak[:] = [max(old, new) for old, new in zip(peak, memory())]
        try:
            read = os.read(watch.stdout.fileno(), 65536)
            said += read
            heard += read
        except BlockingIOError:
            pass
        at = said.find(text.encode())
        if at >= 0:
            end = said.find(b"\n", at)
            if end >= 0:
                line = said[at:end].decode()
                said = said[end + 1:]
                return line
        time.sleep(0.002)
    sys.exit(f"watchlanguages.py: no {text!r} in time:\n{said.decode(errors='replace')}")


def processes(pid):
    """pid and every process below it (threads come and go meanwhile)."""
    found = [pid]
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            children = (task / "children").read_text().split()
        except (FileNotFoundError, ProcessLookupError):
            continue
        for child in children:
            found += processes(int(child))
    return found


def memory():
    """The number of processes, and their summed RSS and PSS in MB."""
    rss = pss = 0
    pids = processes(watch.pid)
    for pid in pids:
        for line in pathlib.Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
            name, value = line.split(":", 1)[0], line.split()[1:2]
            if name == "Rss":
                rss += int(value[0])
            elif name == "Pss":
                pss += int(value[0])
    return len(pids), rss / 1024, pss / 1024


started = time.monotonic()
wait_for("Preview in ", 600)
first_ms = (time.monotonic() - started) * 1000
wait_for("Watching ")
languages = heard.count(b"\nPreview in ") + int(heard.startswith(b"Preview in "))
# Once the check that follows the first drawing is done.
time.sleep(2)
after_first = memory()


TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds():
    """The processor time of the watch and its drawing programs so far."""
    total = 0
    for pid in processes(watch.pid):
        fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        total += int(fields[11]) + int(fields[12])
    return total / TICKS


def save_by_rename(path, data):
    part = path.with_name("." + path.name + ".part")
    part.write_bytes(data)
    os.rename(part, path)


def measure(path, variants):
    """Saves path alternately with each of variants; per save the time from
    the rename until the watch's line, and the watch's own figure."""
    to_line, own, cpu = [], [], []
    relative = str(path.relative_to(product))
    for number in range(saves):
        started = time.monotonic()
        cpu_before = cpu_seconds()
        save_by_rename(path, variants[number % len(variants)])
        line = wait_for(f"{relative} changed:")
        to_line.append((time.monotonic() - started) * 1000)
        cpu.append((cpu_seconds() - cpu_before) * 1000)
        own.append(float(line.rsplit(" in ", 1)[1].split()[0]) if " ms" in line else float("nan"))
        # The check that follows the line, and a quiet moment.
        time.sleep(1.5)
    return to_line, own, cpu, line


sampling = True
config = (product / "ProductConfig.xml").read_bytes()
renamed = config.replace(b"</ProductName>", b" Two</ProductName>", 1)
config_line, config_own, config_cpu, config_said = measure(product / "ProductConfig.xml", [renamed, config])
background = product / "images" / "background.png"
picture = background.read_bytes()
other = (product / "images" / "logo.png").read_bytes()
# The logo in the background's place: every state of every language at
# scale 1 is a new picture.
background_line, background_own, background_cpu, background_said = measure(background, [other, picture])
sampling = False
after_changes = memory()

watch.terminate()
watch.wait(60)


def quartiles(values):
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return f"{q2:.0f} ms ({q1:.0f}–{q3:.0f} ms)"


print(f"{languages} previews (`--language all`: 8 language files and the program's "
      f"translations), first drawing and report in {first_ms:.0f} ms\n")
print("| | processes | RSS together | PSS together |")
print("|---|---|---|---|")
for name, (count, rss, pss) in [("after the first drawing", after_first),
                                ("after the changes", after_changes),
                                ("the most while changes were drawn (sampled every 50 ms)",
                                 peak)]:
    print(f"| {name} | {count} | {rss:.0f} MB | {pss:.0f} MB |")
print()
print("| saved | until the watch's line | the watch's own figure | processor time until the line, "
      "all processes |")
print("|---|---|---|---|")
print(f"| `ProductConfig.xml` (the product name) | {quartiles(config_line)} | "
      f"{quartiles(config_own)} | {quartiles(config_cpu)} |")
print(f"| `images/background.png` | {quartiles(background_line)} | "
      f"{quartiles(background_own)} | {quartiles(background_cpu)} |")
print(f"\n{saves} saves of each kind; the watch ended by SIGTERM with exit status "
      f"{watch.returncode}. Last lines:\n\n    {config_said}\n    {background_said}")
