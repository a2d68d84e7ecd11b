<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>MainWindow</name>
    <message>
        <source>First application</source>
        <translation>Primera aplicación</translation>
    </message>
    <message>
        <source>Second application</source>
        <translation>Segunda aplicación</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>Purchase</source>
        <translation>Comprar</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Inicio</translation>
    </message>
</context>
</TS>
