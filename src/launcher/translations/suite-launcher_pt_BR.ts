<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>MainWindow</name>
    <message>
        <source>First application</source>
        <translation>Primeiro aplicativo</translation>
    </message>
    <message>
        <source>Second application</source>
        <translation>Segundo aplicativo</translation>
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
        <translation>Início</translation>
    </message>
</context>
</TS>
