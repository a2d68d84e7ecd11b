<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>MainWindow</name>
    <message>
        <source>First application</source>
        <translation>Erste Anwendung</translation>
    </message>
    <message>
        <source>Second application</source>
        <translation>Zweite Anwendung</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>Purchase</source>
        <translation>Kaufen</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Startseite</translation>
    </message>
</context>
</TS>
