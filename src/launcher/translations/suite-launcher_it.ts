<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>MainWindow</name>
    <message>
        <source>First application</source>
        <translation>Prima applicazione</translation>
    </message>
    <message>
        <source>Second application</source>
        <translation>Seconda applicazione</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>Purchase</source>
        <translation>Acquista</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Sito web</translation>
    </message>
</context>
</TS>
