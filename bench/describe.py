"""Sets the Video description of a product configuration to the given length:
the sample description repeated, one space between copies, cut to length
(as textOfLength in the in-process benchmarks)."""
import sys
import xml.etree.ElementTree as ElementTree

path, length = sys.argv[1], int(sys.argv[2])
tree = ElementTree.parse(path)
element = tree.getroot().find("VideoDescription")
sample = element.text or ""
text = sample
while len(text) < length:
    text += " " + sample
element.text = text[:length]
tree.write(path, encoding="utf-8", xml_declaration=True)
